#include "game/dragdrop/drag_drop_item_match_by_distance_to_target.h"

namespace game {

void DragDropItemMatchByDistanceToTarget::OnCreated() { _transform = &GetTransform(); }

bool DragDropItemMatchByDistanceToTarget::MatchingCondition() {
  engine::SceneObject* target = dragTargetTransform.Get();
  if (!target || !_transform) return false;
  // Through the target's full local-to-world transform: position, rotation, scale and parents.
  const engine::Vec2 local = target->GetTransform().ToLocalPoint(_transform->Position());
  return local.Length() <= matchingDistance;
}

}  // namespace game
