// DragDropItemMatchByShape: a drop matches when the piece's pivot, or the finger that drags it,
// is over the opaque part of the target's picture or within `fingerMargin` of it. Made for big
// pictures of odd shapes (a silhouette), where a radius around the centre would refuse the right
// card dropped on a snout or a tail.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/sprite.h"
#include "engine/ui/image.h"

#include "game/dragdrop/drag_drop_item_match.h"
#include "game/dragdrop/finger.h"
#include "game/dragdrop/opaque_shape.h"

namespace game {

class DragDropItemMatchByShape : public DragDropItemMatch {
 public:
  /// Reach beyond the opaque shape, in reference pixels of the canvas (as seen on screen,
  /// whatever the picture's scale).
  float fingerMargin = kFingerWidth;
  /// The picture dropped on; unset, destroyed or without a sprite never matches. Its shape is
  /// read when first needed and again whenever its sprite changes.
  engine::Ref<engine::Image> dragTarget;

  bool MatchingCondition() override;

 private:
  bool Over(const engine::Image& target, engine::Vec2 world);

  engine::SpritePtr shapeOf_;
  std::shared_ptr<const OpaqueShape> shape_;
};

}  // namespace game
