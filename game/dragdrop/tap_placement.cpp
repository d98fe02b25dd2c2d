/*
 * Turns taps into drops by keeping at most one lifted piece and sending it to the tapped place.
 * Piece taps arrive through Tap, and taps anywhere through the router's subscription and TapAt;
 * the frame number stored by the first keeps the second from answering the same tap.
 */
#include "game/dragdrop/tap_placement.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/ui/drag_handle.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/pointer_router.h"

#include "game/dragdrop/drop_place.h"
#include "game/dragdrop/focus_groups.h"
#include "game/dragdrop/tap_to_place.h"

#include <limits>

namespace game {

TapPlacement* TapPlacement::Of(const engine::SceneObject& object) {
  engine::Scene* scene = object.GetScene();
  return scene ? scene->FindComponent<TapPlacement>() : nullptr;
}

void TapPlacement::Start() {
  taps_ = engine::PointerRouter::Ensure(GetEngine())
              .OnTapAnywhere()
              .Subscribe([this](const engine::Vec2& at) { TapAt(at); });
}

void TapPlacement::OnDestroyed() { taps_.Dispose(); }

void TapPlacement::Tap(TapToPlace& piece) {
  // Stored before any early return, so even a tap on a piece that cannot be lifted is not taken
  // for a tap on the place beneath it.
  pieceTapFrame_ = GetEngine().GetTime().FrameCount();
  if (lifted_.Get() == &piece) {
    PutDown();
    return;
  }
  PutDown();
  if (!piece.CanLift()) return;
  piece.ShowLifted(true);
  lifted_ = &piece;
  FocusFirst(kPlaceFocusGroup);
}

bool TapPlacement::PutDown() {
  TapToPlace* piece = lifted_.Get();
  // Cleared before ShowLifted runs, so Lifted() is already null by then.
  lifted_ = nullptr;
  if (!piece) return false;
  piece->ShowLifted(false);
  return true;
}

void TapPlacement::Forget(const TapToPlace& piece) {
  if (lifted_.Get() == &piece) lifted_ = nullptr;
}

void TapPlacement::TapAt(engine::Vec2 screen) {
  // The piece's own tap came first and has been answered.
  if (pieceTapFrame_ == GetEngine().GetTime().FrameCount()) return;
  TapToPlace* piece = lifted_.Get();
  if (!piece) return;
  const DropPlace* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  if (engine::Scene* scene = Object().GetScene()) {
    for (const DropPlace* place : scene->FindComponents<DropPlace>()) {
      if (!place->IsRunning() || !place->Contains(screen)) continue;
      const float d = (place->AreaCentre() - screen).Length();
      // Where areas overlap, the nearest centre wins: at distances of 30 and 50 the first is
      // taken. On a tie the place found earlier stays.
      if (d < best) {
        best = d;
        nearest = place;
      }
    }
  }
  if (!nearest) {
    PutDown();
    return;
  }
  Send(*piece, *nearest, screen);
}

void TapPlacement::Send(TapToPlace& piece, const DropPlace& place, engine::Vec2 tap) {
  // The piece is put down before its drag starts, so it is no longer lifted while the drop is
  // judged.
  PutDown();
  engine::DragHandle* handle = piece.Handle();
  if (!handle) return;
  // PlaceAt runs the whole drag inside the call, so the flag covers exactly the handlers of that
  // drag.
  sending_ = true;
  handle->PlaceAt(place.SendPoint(), tap);
  sending_ = false;
  FocusFirst(kPieceFocusGroup);
}

void TapPlacement::FocusFirst(int group) {
  if (auto* navigator = GetEngine().Service<engine::FocusNavigator>()) {
    // Focus moves only while the ring is shown, leaving it alone otherwise.
    if (navigator->RingShown()) navigator->FocusFirstIn(group);
  }
}

}  // namespace game
