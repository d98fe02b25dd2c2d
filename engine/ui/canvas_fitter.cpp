/*
 * Blends the width and height ratios of screen to reference into one scale, in log space.
 */
#include "engine/ui/canvas_fitter.h"

#include <cmath>

namespace engine {

float CanvasFitter::ScaleFactor(Vec2 screen) const {
  // A zero or negative size has no finite logarithm.
  if (referenceSize_.x <= 0.f || referenceSize_.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f) {
    return 1.f;
  }
  const float lw = std::log2(screen.x / referenceSize_.x);
  const float lh = std::log2(screen.y / referenceSize_.y);
  // 3840x1080 on 1920x1080 at weight 0.5: lw 1, lh 0, scale 2^0.5, about 1.41.
  return std::exp2(Lerp(lw, lh, ClampToUnit(heightWeight_)));
}

}  // namespace engine
