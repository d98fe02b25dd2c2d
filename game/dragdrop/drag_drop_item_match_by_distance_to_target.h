// DragDropItemMatchByDistanceToTarget: a drop matches when the piece's pivot, or the finger that
// drags it, lies within `matchingDistance` of its target's origin, measured in the target's local
// units. Templates of pieces that small fingers drop on small places use kFingerWidth.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

#include "game/dragdrop/drag_drop_item_match.h"

namespace game {

class DragDropItemMatchByDistanceToTarget : public DragDropItemMatch {
 public:
  /// Radius of the match in the target's local units (its and its parents' scale apply).
  float matchingDistance = 50.f;
  /// The target's object (its transform is used); unset or destroyed never matches. An inactive
  /// target still matches.
  engine::Ref<engine::SceneObject> dragTargetTransform;

  bool MatchingCondition() override;

 protected:
  void OnCreated() override;

 private:
  engine::Transform* _transform = nullptr;
};

}  // namespace game
