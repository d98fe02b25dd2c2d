/*
 * Passes taps on a piece to the scene's TapPlacement and draws the piece as lifted or resting. The
 * drag handle fetched at creation decides whether the piece can be lifted, and its drag-begin
 * event puts down whatever was waiting. ShowLifted sets the flag that Update's sway depends on;
 * deactivation clears it and makes TapPlacement forget the piece.
 */
#include "game/dragdrop/tap_to_place.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/drag_handle.h"

#include "game/dragdrop/tap_placement.h"

#include <cmath>

namespace game {

void TapToPlace::OnCreated() { dragHandle_ = Get<engine::DragHandle>(); }

void TapToPlace::Start() {
  engine::DragHandle* h = dragHandle_.Get();
  if (!h) return;
  dragBegin_ = h->OnDragBegin().Subscribe([this] {
    // A drag of a piece puts down whatever was lifted; a piece being sent starts its own drag.
    TapPlacement* placement = TapPlacement::Of(Object());
    if (placement && !placement->Sending()) placement->PutDown();
  });
}

bool TapToPlace::CanLift() const {
  const engine::DragHandle* h = dragHandle_.Get();
  return h && h->Interactable() && !h->Dragging() && IsRunning();
}

void TapToPlace::OnTap(const engine::PointerInfo&) {
  if (TapPlacement* placement = TapPlacement::Of(Object())) placement->Tap(*this);
}

void TapToPlace::ShowLifted(bool lifted) {
  lifted_ = lifted;
  swayTime_ = 0.f;
  engine::Transform& t = GetTransform();
  t.SetLocalScale(lifted ? kLiftScale : 1.f);
  t.SetLocalRotation(0.f);
}

void TapToPlace::Update() {
  if (!lifted_ || GetEngine().Settings().ReducedMotion()) return;
  // Game time: the sway stands still while the game is paused.
  swayTime_ += static_cast<float>(GetEngine().GetTime().DeltaTime());
  // One full sine turn takes kSwaySeconds: at 0.3 s the phase is a quarter turn, so the piece
  // leans the full 5 degrees, and at 0.9 s as far the other way.
  const float phase = swayTime_ / kSwaySeconds * 2.f * 3.14159265f;
  GetTransform().SetLocalRotation(kSwayDegrees * std::sin(phase));
}

void TapToPlace::OnDeactivated() {
  if (!lifted_) return;
  ShowLifted(false);
  if (TapPlacement* placement = TapPlacement::Of(Object())) placement->Forget(*this);
}

void TapToPlace::OnDestroyed() { dragBegin_.Dispose(); }

}  // namespace game
