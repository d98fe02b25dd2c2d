// AnimalCardTap: a card that is tapped (pressed and let go without a drag) answers at once: its
// picture wiggles and the card says its animal's name, so no touch of a child goes unanswered.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/pointer_handlers.h"

namespace game {

class AnimalCardTap : public engine::Component, public engine::TapReceiver {
 public:
  static constexpr float kWiggleSeconds = 0.5f;
  static constexpr float kWiggleDegrees = 12.f;

  /// The source that says the name (a voice line that speaks at once).
  void SetVoice(engine::AudioSource* voice) { voice_ = voice; }

  /// Wiggles the card's picture and says the first of its animal's sounds (the spoken name in
  /// the shipped content). Only a card lying on the drag board answers.
  void OnTap(const engine::PointerInfo& e) override;

 private:
  engine::Ref<engine::AudioSource> voice_;
  engine::Tween wiggle_;
};

}  // namespace game
