/*
 * Blends the width and height ratios in log2 space into one canvas scale.
 */
#include "engine/ui/canvas_fitter.h"

#include <cmath>

namespace engine {

float CanvasFitter::ScaleFactor(Vec2 screen) const {
  if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f || screen.x <= 0.f ||
      screen.y <= 0.f) {
    return 1.f;
  }
  const float lw = std::log2(screen.x / referenceResolution.x);
  const float lh = std::log2(screen.y / referenceResolution.y);
  // Ratios of 2 and 8 blended at 0.5 give exp2(2) = 4, not their mean of 5.
  return std::exp2(Lerp(lw, lh, Clamp01(matchWidthOrHeight)));
}

}  // namespace engine
