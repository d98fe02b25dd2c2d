// DragHandle: lets the pointer drag its object around its parent's space.
//
// On a drag the object follows the pointer with the offset it had to the press position, so it
// never jumps under the finger. Drag-begin is raised after the drag has started and drag-end
// after the object has reached its final position. While not interactable it starts no new
// drag; a drag already in progress finishes normally. The finger that began the drag keeps it:
// the moves and releases of other fingers are ignored. A drag cut short by deactivating the
// object ends without drag-end.
#pragma once

#include "engine/core/component.h"
#include "engine/reactive/event.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {

class DragHandle : public Component,
                   public DragStartReceiver,
                   public DragMoveReceiver,
                   public DragFinishReceiver {
 public:
  /// Raised when a drag of this object begins (the object has not moved yet).
  const Event<>& OnDragBegin() const { return onDragBegin_; }
  /// Raised when the drag ends, after the object moved to the release position.
  const Event<>& OnDragEnd() const { return onDragEnd_; }

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  /// True between drag-begin and drag-end.
  bool Dragging() const { return dragging_; }
  /// Screen position of the pointer of the latest drag: where it is now while dragging, where it
  /// was released afterwards.
  Vec2 PointerPosition() const { return pointer_; }

  /// A whole drag in one call, for a piece sent somewhere without dragging it (a tap on a place,
  /// a key): drag-begin, the object's pivot moved to `pieceAt`, drag-end, with the pointer at
  /// `pointerAt` (screen pixels). Does nothing and returns false while not interactable or while
  /// a drag is in progress.
  bool PlaceAt(Vec2 pieceAt, Vec2 pointerAt);

  void OnDragStart(const PointerInfo& e) override;
  void OnDragMove(const PointerInfo& e) override;
  void OnDragFinish(const PointerInfo& e) override;

 protected:
  void OnDeactivated() override;

 private:
  void Follow(Vec2 screen);

  Event<> onDragBegin_;
  Event<> onDragEnd_;
  bool interactable_ = true;
  bool dragging_ = false;
  Vec2 grabOffset_;    // object's local position minus the pointer's, in the parent's space
  Vec2 pointer_;       // screen
  int pointerId_ = 0;  // the finger that drags
};

}  // namespace engine
