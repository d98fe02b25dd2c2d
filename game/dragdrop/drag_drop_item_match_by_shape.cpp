#include "game/dragdrop/drag_drop_item_match_by_shape.h"

#include "engine/core/scene_object.h"

#include <cmath>

namespace game {

namespace {

/// Local units of `t` per reference pixel: the canvas lays its root object out at its scale
/// factor, so the root's world scale is screen pixels per reference pixel.
float LocalPerReference(const engine::Transform& t) {
  const engine::Transform* root = &t;
  while (root->Parent()) root = root->Parent();
  const float own = std::fabs(t.WorldScale().x);
  return own > 0.f ? std::fabs(root->WorldScale().x) / own : 0.f;
}

}  // namespace

bool DragDropItemMatchByShape::MatchingCondition() {
  engine::Image* target = dragTarget.Get();
  if (!target || !target->GetSprite()) return false;
  if (shapeOf_ != target->GetSprite()) {
    shapeOf_ = target->GetSprite();
    shape_ = OpaqueShape::Of(shapeOf_);
  }
  if (!shape_ || shape_->Empty()) return false;
  return Over(*target, GetTransform().Position()) || (Finger() && Over(*target, *Finger()));
}

bool DragDropItemMatchByShape::Over(const engine::Image& target, engine::Vec2 world) {
  const engine::Transform& t = target.GetTransform();
  const engine::Rect picture = target.PictureRect();
  if (picture.width <= 0.f || picture.height <= 0.f) return false;
  const engine::Vec2 local = t.ToLocalPoint(world);
  // Texels from the picture's top-left corner (local y grows upwards, texel rows downwards).
  const float sx = shape_->PictureSize().x / picture.width;
  const float sy = shape_->PictureSize().y / picture.height;
  const engine::Vec2 texel{(local.x - picture.x) * sx, (picture.y + picture.height - local.y) * sy};
  return shape_->Near(texel, fingerMargin * LocalPerReference(t) * sx);
}

}  // namespace game
