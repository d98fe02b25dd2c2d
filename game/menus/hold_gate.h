// HoldGate: a button for grown-ups that answers only to a long press. Held for kHoldSeconds (of
// unscaled time, so a paused game does not stop it) it raises OnHeld(); meanwhile its fill grows
// from nothing to full. Let go sooner, it empties and nothing happens: a child's tap does nothing
// and says nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/reactive/event.h"
#include "engine/ui/pointer_handlers.h"

namespace game {

class HoldGate : public engine::Component,
                 public engine::PressReceiver,
                 public engine::ReleaseReceiver {
 public:
  static constexpr float kHoldSeconds = 3.f;

  /// Shows how long the gate has been held: its local vertical scale goes from 0 to 1 (its pivot
  /// at the bottom, it fills upwards). Template value; may be unset.
  engine::Ref<engine::SceneObject> fill;

  /// Raised once per press that lasts kHoldSeconds.
  const engine::Event<>& OnHeld() const { return onHeld_; }
  /// 0 to 1 while held, 0 otherwise.
  float Progress() const { return holding_ ? held_ / kHoldSeconds : 0.f; }

  void OnPress(const engine::PointerInfo& e) override;
  void OnRelease(const engine::PointerInfo& e) override;

 protected:
  void OnCreated() override { ShowFill(0.f); }
  void Update() override;
  void OnDeactivated() override;

 private:
  void ShowFill(float share);

  engine::Event<> onHeld_;
  bool holding_ = false;
  int pointerId_ = 0;
  float held_ = 0.f;
};

}  // namespace game
