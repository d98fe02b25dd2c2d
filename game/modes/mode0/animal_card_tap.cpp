/*
 * A tap on a card that lies on the drag board sets off two independent answers, a wiggle of its
 * picture and its animal's voice line, and either can be left out without stopping the other.
 */
#include "game/modes/mode0/animal_card_tap.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/tween/ease.h"

#include "game/modes/mode0/animal_drag_drop_item.h"
#include "game/modes/mode0/animal_drag_target.h"

#include <cmath>

namespace game {

void AnimalCardTap::OnTap(const engine::PointerInfo&) {
  auto* piece = Get<AnimalDragDropItem>();
  if (!piece || !piece->IsOnDragBoard().Value()) return;
  // Under reduced motion the card does not wiggle; it still says its name.
  if (engine::Image* picture =
          GetEngine().Settings().ReducedMotion() ? nullptr : piece->MainImage()) {
    // Two running wiggles would write the same rotation in turn, so the earlier one ends first.
    if (wiggle_) wiggle_.Stop();
    engine::Transform* t = &picture->GetTransform();
    // Three swings that die away, back to upright.
    wiggle_ = engine::Tween::Custom(
        picture, [] {},
        [t](float k) {
          // The sine makes three full turns while its reach shrinks to zero: at k = 0.25 the angle
          // is 12 * 0.75 * sin(1.5 pi) = -9 degrees.
          t->SetLocalRotation(kWiggleDegrees * (1.f - k) * std::sin(k * 6.f * 3.14159265f));
        },
        kWiggleSeconds);
    wiggle_.Eased(engine::Ease::Linear);
  }
  AnimalDragTarget* target = piece->Target();
  const AnimalConfigPtr& animal = target ? target->AnimalData().Value() : AnimalConfigPtr{};
  engine::AudioClipPtr name = animal ? animal->NameClip() : nullptr;
  if (!name || !voice_) return;
  voice_->SetClip(std::move(name));
  voice_->Play();
}

}  // namespace game
