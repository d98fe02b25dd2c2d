/*
 * Switches a target element between two scales as the piece is dragged and dropped. The first
 * arrival on the drag board hooks the drag handle and applies the drop scale; from then on a drag
 * begin enlarges the target at once and a drag end tweens it down. ScalingBack guards against
 * overlapping shrinks, feeds Interactable and ends the wait in ScaleBack.
 */
#include "game/dragdrop/drag_drop_item_scale.h"

#include "engine/async/awaitables.h"
#include "engine/reactive/operators.h"
#include "engine/tween/tween.h"
#include "engine/ui/drag_handle.h"

#include "game/dragdrop/drag_drop_item.h"

namespace game {

engine::ReadOnlyObservableValue<bool> DragDropItemScale::Interactable() {
  return engine::Map(ScalingBack, [](const bool& scaling) { return !scaling; });
}

void DragDropItemScale::OnCreated() {
  _dragHandle = Get<engine::DragHandle>();
  _dragDropItem = Get<DragDropItem>();
}

void DragDropItemScale::Start() {
  DragDropItem* item = _dragDropItem.Get();
  if (!item) return;
  onBoardSubscription_ = item->IsOnDragBoard().Subscribe([this](const bool& onBoard) {
    if (!onBoard || _inited) return;
    if (engine::DragHandle* h = _dragHandle.Get()) {
      beginDragListener_ = h->OnDragBegin().Subscribe([this] { OnDragStart(); });
      endDragListener_ = h->OnDragEnd().Subscribe([this] { OnDragFinish(); });
    }
    // Replaces the drag scale that an earlier SetupScale left on the target; later arrivals return
    // above and leave the scale alone.
    SetTargetScale(_dropScale);
    _inited = true;
  });
}

void DragDropItemScale::OnDestroyed() {
  onBoardSubscription_.Dispose();
  beginDragListener_.Dispose();
  endDragListener_.Dispose();
}

void DragDropItemScale::SetTargetScale(float factor) {
  if (engine::SceneObject* t = _targetRectTransform.Get()) t->GetTransform().SetLocalScale(factor);
}

void DragDropItemScale::SetupScale(float dragScale, float dropScale) {
  _dragScale = dragScale;
  _dropScale = dropScale;
  SetTargetScale(dragScale);
}

void DragDropItemScale::ForceScalingBack() { ScaleBack(DestroyToken()).Detach(); }

// The extra factor applies only here, not in SetupScale: with a drag scale of 1.5 and a factor of
// 1.2 the target goes to 1.8 while dragged.
void DragDropItemScale::OnDragStart() { SetTargetScale(_dragScale * _multipleDragScale); }

void DragDropItemScale::OnDragFinish() { ScaleBack(DestroyToken()).Detach(); }

engine::AsyncOp<> DragDropItemScale::ScaleBack(engine::CancelToken token) {
  if (ScalingBack.Value()) co_return;
  ScalingBack.SetValue(true);
  engine::Ref<DragDropItemScale> self(this);
  engine::SceneObject* target = _targetRectTransform.Get();
  // The flag is cleared on both paths, by the tween or right here; left true, it would block
  // dragging and every later shrink.
  if (target) {
    engine::Tween::Scale(*target, _dropScale, kScaleBackSeconds).OnFinished([self] {
      if (self) self->ScalingBack.SetValue(false);
    });
  } else {
    // Nothing to shrink: the template left the target unset.
    ScalingBack.SetValue(false);
  }
  // The awaiter is a named local: g++ 12 destroys temporaries of a co_await expression twice,
  // which would drop the captured Ref's count below zero.
  auto finished = engine::WaitUntil([self] { return !self || !self->ScalingBack.Value(); }, token);
  co_await finished;
}

}  // namespace game
