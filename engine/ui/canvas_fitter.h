// CanvasFitter: how a canvas's reference resolution maps onto the real screen.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class CanvasFitter : public Component {
 public:
  /// Size in reference pixels the layout is authored for. Default 1920 x 1080.
  Vec2 referenceSize{1920.f, 1080.f};
  /// 0 matches the width, 1 the height; values between blend the two logarithmically, so that
  /// halving one axis and doubling the other gives the same scale at 0.5. Default 0.
  float heightWeight = 0.f;

  /// Screen pixels per reference pixel for a screen of `screenSize` pixels.
  float ScaleFactor(Vec2 screenSize) const;
};

}  // namespace engine
