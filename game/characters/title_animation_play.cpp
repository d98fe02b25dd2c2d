#include "game/characters/title_animation_play.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"

namespace game {

void TitleAnimationPlay::Start() {
  PlayLoopAnimation();
  PlayStartAnimation();
}

void TitleAnimationPlay::PlayLoopAnimation() {
  if (_playSkeletonView) _playSkeletonView->PlayAnimation(0, _loopAnimation, true);
}

void TitleAnimationPlay::PlayStartAnimation() {
  // The listener's point stands for the main camera, which carries the listener.
  engine::AudioSource::PlayDetached(_startSound, engine::AudioListener::HearingPoint());
  if (_playSkeletonView) _playSkeletonView->PlayOnce(1, _startAnimation);
}

}  // namespace game
