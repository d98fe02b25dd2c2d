// Button: a pressable control with a click stream.
//
// A click is a press and a release over the same button with no drag in between. While pressed
// the target drawable (the Drawable on the same object unless set) darkens at once, so every touch
// answers on the frame it lands; the look is a state tint and never changes the game's colour.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/reactive/event.h"
#include "engine/ui/drawable.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {

class Button : public Component, public PressReceiver, public ReleaseReceiver, public TapReceiver {
 public:
  /// Multiplier of the target drawable's colour while pressed. Default a 20 % darker grey.
  Color pressedTint{0.8f, 0.8f, 0.8f, 1.f};

  /// Clicks, one notification per click, while the button is interactable.
  [[nodiscard]] Observable<> OnClick() const { return onClick_.AsObservable(); }

  bool Interactable() const { return interactable_; }
  /// A button that is not interactable shows no pressed look and sends no clicks.
  void SetInteractable(bool on);

  /// The drawable that shows the pressed look; null uses the Drawable on the same object.
  void SetTargetDrawable(Drawable* g) { target_ = g; }
  bool Pressed() const { return pressed_; }

  /// Sends a click as if the button was tapped (interactable buttons only).
  void Press();

  void OnPress(const PointerInfo& e) override;
  void OnRelease(const PointerInfo& e) override;
  void OnTap(const PointerInfo& e) override;

 protected:
  void OnDeactivated() override;

 private:
  Drawable* Target() const;
  void ShowPressed(bool on);

  Event<> onClick_;
  Ref<Drawable> target_;
  bool interactable_ = true;
  bool pressed_ = false;
};

}  // namespace engine
