/*
 * Keeps one looping music source and swaps its clip on request. The source is added at creation,
 * and until then, or once it is gone, requests are ignored.
 */
#include "game/app/background_sound_player.h"

#include "engine/core/scene_object.h"

namespace game {

void BackgroundSoundPlayer::OnCreated() {
  engine::AudioSource& source = Object().Add<engine::AudioSource>();
  source.SetLoop(true);
  source.SetKind(engine::SoundKind::Music);  // lowered under every voice line
  source.SetPositionalMix(0.f);
  _audioSource = &source;
}

void BackgroundSoundPlayer::PlaySound(engine::AudioClipPtr clip) {
  if (!_audioSource) return;
  // Scenes that share a clip therefore keep it playing across a switch, without a restart.
  if (_audioSource->Clip() == clip) return;  // the tune goes on
  _audioSource->Stop();
  _audioSource->SetClip(std::move(clip));
  _audioSource->Play();
}

void BackgroundSoundPlayer::SetVolume(float value) {
  if (_audioSource) _audioSource->SetVolume(value);
}

}  // namespace game
