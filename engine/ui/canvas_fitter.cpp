#include "engine/ui/canvas_fitter.h"

#include <cmath>

namespace engine {

float CanvasFitter::ScaleFactor(Vec2 screen) const {
  if (referenceSize.x <= 0.f || referenceSize.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f) {
    return 1.f;
  }
  const float lw = std::log2(screen.x / referenceSize.x);
  const float lh = std::log2(screen.y / referenceSize.y);
  return std::exp2(Lerp(lw, lh, ClampToUnit(heightWeight)));
}

}  // namespace engine
