/*
 * Times a single pointer's press frame by frame and raises the held event once it has lasted long
 * enough. A press starts the clock, Update advances it and the fill, and release or deactivation
 * abandons it.
 */
#include "game/menus/hold_gate.h"

#include "engine/core/engine.h"

#include <algorithm>

namespace game {

void HoldGate::OnPress(const engine::PointerInfo& e) {
  // A second finger neither restarts the clock nor takes over the press.
  if (holding_) return;
  holding_ = true;
  pointerId_ = e.pointerId;
  held_ = 0.f;
}

void HoldGate::OnRelease(const engine::PointerInfo& e) {
  if (!holding_ || e.pointerId != pointerId_) return;
  holding_ = false;
  ShowFill(0.f);
}

void HoldGate::OnDeactivated() {
  holding_ = false;
  ShowFill(0.f);
}

void HoldGate::Update() {
  if (!holding_) return;
  held_ += static_cast<float>(GetEngine().GetTime().UnscaledDeltaTime());
  ShowFill(std::min(1.f, held_ / kHoldSeconds));
  if (held_ < kHoldSeconds) return;
  // Once per press: holding on after the gate opened does not open it again.
  holding_ = false;
  pointerId_ = -1;
  ShowFill(0.f);
  onHeld_.Emit();
}

void HoldGate::ShowFill(float share) {
  if (engine::SceneObject* f = fill.Get()) f->GetTransform().SetLocalScale({1.f, share});
}

}  // namespace game
