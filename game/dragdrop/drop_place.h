// DropPlace: marks a place a piece can be sent to by a tap (or a key) instead of a drag. A tap
// inside its area, while a piece is lifted, sends the piece to the place's own position, where it
// is judged as a drop there (TapPlacement).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace game {

class DropPlace : public engine::Component {
 public:
  /// What a tap must land in: the place's picture (template value); the place itself when unset.
  engine::Ref<engine::SceneObject> area;

  /// True when `screen` lies inside the area's rectangle on screen.
  bool Contains(engine::Vec2 screen) const;
  /// The centre of the area on screen.
  engine::Vec2 AreaCentre() const;
  /// Where a piece sent here goes: the place's own position on screen.
  engine::Vec2 SendPoint() const { return GetTransform().Position(); }

 private:
  const engine::SceneObject& Area() const { return area ? *area.Get() : Object(); }
};

}  // namespace game
