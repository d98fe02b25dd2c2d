#include "game/dragdrop/drag_drop_item_match_by_distance_to_target.h"

namespace game {

void DragDropItemMatchByDistanceToTarget::OnCreated() { _transform = &GetTransform(); }

bool DragDropItemMatchByDistanceToTarget::MatchingCondition() {
  engine::SceneObject* target = dragTargetTransform.Get();
  if (!target || !_transform) return false;
  // Through the target's full local-to-world transform: position, rotation, scale and parents.
  const engine::Transform& t = target->GetTransform();
  auto within = [&](engine::Vec2 world) {
    return t.ToLocalPoint(world).Length() <= matchingDistance;
  };
  // A child's finger often rests on the place while the piece it holds sits beside it.
  return within(_transform->Position()) || (Finger() && within(*Finger()));
}

}  // namespace game
