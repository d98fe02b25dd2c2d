#include "engine/ui/button.h"

#include "engine/core/scene_object.h"

namespace engine {

Graphic* Button::Target() const {
  if (Graphic* g = target_.Get()) return g;
  return GetComponent<Graphic>();
}

void Button::ShowPressed(bool on) {
  pressed_ = on;
  if (Graphic* g = Target()) g->SetStateTint(on ? pressedTint : Color::White());
}

void Button::SetInteractable(bool on) {
  interactable_ = on;
  if (!on && pressed_) ShowPressed(false);
}

void Button::Press() {
  if (interactable_ && IsActiveAndEnabled()) onClick_.Invoke();
}

void Button::OnPointerDown(const PointerEventData&) {
  if (interactable_) ShowPressed(true);
}

void Button::OnPointerUp(const PointerEventData&) {
  if (pressed_) ShowPressed(false);
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::OnDisable() {
  if (pressed_) ShowPressed(false);
}

}  // namespace engine
