#include "engine/ui/drag_handle.h"

#include "engine/core/scene_object.h"

namespace engine {

namespace {
Vec2 ToParentSpace(const Transform& t, Vec2 screen) {
  const Transform* p = t.Parent();
  return p ? p->ToLocalPoint(screen) : screen;
}
}  // namespace

void DragHandle::OnDragStart(const PointerInfo& e) {
  if (!interactable_ || dragging_) return;
  const Transform& t = GetTransform();
  grabOffset_ = t.LocalPosition() - ToParentSpace(t, e.pressPosition);
  pointer_ = e.position;
  pointerId_ = e.pointerId;
  dragging_ = true;
  onDragBegin_.Emit();
}

bool DragHandle::PlaceAt(Vec2 pieceAt, Vec2 pointerAt) {
  if (!interactable_ || dragging_) return false;
  pointer_ = pointerAt;
  pointerId_ = -1;
  dragging_ = true;
  onDragBegin_.Emit();
  // A listener of drag-begin may have hidden the piece; then there is nothing to drop.
  if (!dragging_) return true;
  Transform& t = GetTransform();
  t.SetLocalPosition(ToParentSpace(t, pieceAt));
  dragging_ = false;
  onDragEnd_.Emit();
  return true;
}

void DragHandle::OnDragMove(const PointerInfo& e) {
  if (dragging_ && e.pointerId == pointerId_) Follow(e.position);
}

void DragHandle::OnDragFinish(const PointerInfo& e) {
  if (!dragging_ || e.pointerId != pointerId_) return;
  Follow(e.position);
  dragging_ = false;
  onDragEnd_.Emit();
}

void DragHandle::OnDeactivated() {
  // A piece hidden or destroyed mid-drag drops the drag quietly: raising drag-end from a
  // teardown would make listeners judge a drop that the child never made.
  dragging_ = false;
}

void DragHandle::Follow(Vec2 screen) {
  pointer_ = screen;
  Transform& t = GetTransform();
  t.SetLocalPosition(ToParentSpace(t, screen) + grabOffset_);
}

}  // namespace engine
