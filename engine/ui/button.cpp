/*
 * Turns presses and releases into a tint on the target drawable, and taps or Press calls into
 * click events.
 */
#include "engine/ui/button.h"

#include "engine/core/scene_object.h"

namespace engine {

Drawable* Button::Target() const {
  if (Drawable* g = target_.Get()) return g;
  return Get<Drawable>();
}

void Button::ShowPressed(bool on) {
  pressed_ = on;
  if (Drawable* g = Target()) g->SetStateTint(on ? pressedTint : Color::White());
}

void Button::SetInteractable(bool on) {
  interactable_ = on;
  if (!on && pressed_) ShowPressed(false);
}

void Button::Press() {
  // Taps come through here as well, so both kinds of click obey the same two conditions.
  if (interactable_ && IsRunning()) onClick_.Emit();
}

void Button::OnPress(const PointerInfo&) {
  if (interactable_) ShowPressed(true);
}

void Button::OnRelease(const PointerInfo&) {
  if (pressed_) ShowPressed(false);
}

void Button::OnTap(const PointerInfo&) { Press(); }

void Button::OnDeactivated() {
  // A release may not arrive after deactivation, and the tint would then stay on.
  if (pressed_) ShowPressed(false);
}

}  // namespace engine
