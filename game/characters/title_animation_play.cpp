#include "game/characters/title_animation_play.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"

namespace game {

void TitleAnimationPlay::Start() {
  PlayLoopAnimation();
  PlayStartAnimation();
}

void TitleAnimationPlay::PlayLoopAnimation() {
  if (!_playSkeletonView) return;
  engine::PlaybackHandle loop = _playSkeletonView->PlayAnimation(0, _loopAnimation, true);
  // Under reduced motion the title stands still in its first pose.
  if (GetEngine().Settings().ReducedMotion()) loop.SetTimeScale(0.f);
}

void TitleAnimationPlay::PlayStartAnimation() {
  // The listener's point stands for the main camera, which carries the listener.
  engine::AudioSource::PlayDetached(_startSound, engine::AudioListener::HearingPoint());
  // The letters' drop and bounce are left out under reduced motion; the sound stays.
  if (_playSkeletonView && !GetEngine().Settings().ReducedMotion())
    _playSkeletonView->PlayOnce(1, _startAnimation);
}

}  // namespace game
