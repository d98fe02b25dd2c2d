/*
 * Turns the DragHandle's begin and end events into match tests. During a drag, DoChecking() calls
 * MatchingCondition() once a frame and HandleDragMatch() on each hit; the drop is tested once more
 * and ends in HandleDropMatch() or HandleDropNotMatch(). TakeFinger() refreshes finger_ before
 * each test.
 */
#include "game/dragdrop/drag_drop_item_match.h"

#include "engine/async/awaitables.h"
#include "engine/core/scene_object.h"
#include "engine/ui/drag_handle.h"

namespace game {

namespace {
constexpr const char* kDoChecking = "DoChecking";
}

void DragDropItemMatch::Start() {
  _dragHandle = Get<engine::DragHandle>();
  // Without a DragHandle nothing is subscribed, so no check ever starts from a drag.
  if (!_dragHandle) return;
  beginDragListener_ = _dragHandle->OnDragBegin().Subscribe([this] { OnDragStart(); });
  endDragListener_ = _dragHandle->OnDragEnd().Subscribe([this] { OnDragFinish(); });
}

void DragDropItemMatch::OnDestroyed() {
  beginDragListener_.Dispose();
  endDragListener_.Dispose();
}

void DragDropItemMatch::OnDragStart() { StartRoutine(kDoChecking, DoChecking()); }

engine::AsyncOp<> DragDropItemMatch::DoChecking() {
  // Runs eagerly: the first test happens inside the drag-begin call.
  _checking = true;
  _matching = false;
  while (_checking) {
    TakeFinger();
    if (MatchingCondition()) {
      _matching = true;
      HandleDragMatch();
    } else {
      _matching = false;
    }
    co_await engine::NextFrame(DestroyToken());
  }
}

void DragDropItemMatch::OnDragFinish() {
  _checking = false;
  _matching = false;
  // The routine is normally waiting for its next frame here; stopping it prevents another test
  // after the drop.
  StopRoutine(kDoChecking);
  // Judged afresh at the final position, whatever the per-frame tests found.
  TakeFinger();
  const bool match = MatchingCondition();
  // Cleared before the handlers run, so they find no finger position.
  finger_.reset();
  if (match) {
    HandleDropMatch();
  } else {
    HandleDropNotMatch();
  }
}

void DragDropItemMatch::TakeFinger() {
  if (_dragHandle) {
    finger_ = _dragHandle->PointerPosition();
  } else {
    finger_.reset();
  }
}

}  // namespace game
