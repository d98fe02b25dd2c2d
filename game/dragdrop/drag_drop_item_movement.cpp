/*
 * Caches the piece's anchored position when a drag begins and tweens back to it when the drag
 * ends. Start only watches the drag board; the drag handle is hooked when the item is first
 * reported on it. MovingBack ties the parts together: it refuses a second flight, feeds
 * Interactable and ends the coroutine's wait.
 */
#include "game/dragdrop/drag_drop_item_movement.h"

#include "engine/async/awaitables.h"
#include "engine/core/scene_object.h"
#include "engine/reactive/operators.h"
#include "engine/tween/tween.h"
#include "engine/ui/drag_handle.h"

#include "game/dragdrop/drag_drop_item.h"

namespace game {

engine::ReadOnlyObservableValue<bool> DragDropItemMovement::Interactable() {
  return engine::Map(MovingBack, [](const bool& moving) { return !moving; });
}

void DragDropItemMovement::OnCreated() {
  _dragHandle = Get<engine::DragHandle>();
  _dragDropItem = Get<DragDropItem>();
  _rectTransform = &GetTransform();
}

void DragDropItemMovement::Start() {
  DragDropItem* item = _dragDropItem.Get();
  if (!item) return;
  onBoardSubscription_ = item->IsOnDragBoard().Subscribe([this](const bool& onBoard) {
    // `_inited` is not reset, so a piece that leaves the board and returns does not subscribe
    // twice and start two returns per drag end.
    if (!onBoard || _inited) return;
    if (engine::DragHandle* h = _dragHandle.Get()) {
      beginDragListener_ = h->OnDragBegin().Subscribe([this] { OnDragStart(); });
      endDragListener_ = h->OnDragEnd().Subscribe([this] { OnDragFinish(); });
    }
    _inited = true;
  });
}

void DragDropItemMovement::OnDestroyed() {
  onBoardSubscription_.Dispose();
  beginDragListener_.Dispose();
  endDragListener_.Dispose();
}

void DragDropItemMovement::OnDragStart() {
  _cacheAnchoredPosition = _rectTransform->AnchoredPosition();
}

void DragDropItemMovement::OnDragFinish() { MoveBackToCachedPosition(DestroyToken()).Detach(); }

engine::AsyncOp<> DragDropItemMovement::MoveBackToCachedPosition(engine::CancelToken token) {
  // A call during a flight completes at once instead of waiting for that flight to land.
  if (MovingBack.Value()) co_return;
  MovingBack.SetValue(true);
  // The completion may come after this component alone was destroyed; hold it weakly.
  engine::Ref<DragDropItemMovement> self(this);
  engine::Tween::MoveAnchored(Object(), _cacheAnchoredPosition, kMoveBackSeconds)
      .OnFinished([self] {
        if (self) self->MovingBack.SetValue(false);
      });
  // The awaiter is a named local: g++ 12 destroys temporaries of a co_await expression twice,
  // which would drop the captured Ref's count below zero.
  auto finished = engine::WaitUntil([self] { return !self || !self->MovingBack.Value(); }, token);
  // Cancelling `token` ends only this wait: the tween never receives it, and MovingBack is cleared
  // by the tween's completion.
  co_await finished;
}

}  // namespace game
