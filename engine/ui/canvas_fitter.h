// CanvasFitter: how a canvas's reference resolution maps onto the real screen.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/scene_changes.h"

namespace engine {

class CanvasFitter : public Component {
 public:
  /// Size in reference pixels the layout is authored for. Default 1920 x 1080.
  Vec2 ReferenceSize() const { return referenceSize_; }
  void SetReferenceSize(Vec2 size) { SceneChanges::Assign(referenceSize_, size); }
  /// 0 matches the width, 1 the height; values between blend the two logarithmically, so that
  /// halving one axis and doubling the other gives the same scale at 0.5. Default 0.
  float HeightWeight() const { return heightWeight_; }
  void SetHeightWeight(float weight) { SceneChanges::Assign(heightWeight_, weight); }

  /// Screen pixels per reference pixel for a screen of `screenSize` pixels.
  float ScaleFactor(Vec2 screenSize) const;

 private:
  Vec2 referenceSize_{1920.f, 1080.f};
  float heightWeight_ = 0.f;
};

}  // namespace engine
