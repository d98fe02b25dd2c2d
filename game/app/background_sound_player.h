// BackgroundSoundPlayer: the one music player of the process (Singleton), on a looping,
// non-positional audio source of its own. A tune restarts only when a different clip is asked
// for.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/audio_clip.h"
#include "engine/core/ref.h"

#include "game/app/singleton.h"

namespace game {

class BackgroundSoundPlayer : public Singleton<BackgroundSoundPlayer> {
 public:
  /// Plays `clip` from its start unless it is already the current clip; a null clip stops
  /// the music.
  void PlaySound(engine::AudioClipPtr clip);
  /// Sets the music volume (0 to 1).
  void SetVolume(float value);

  /// The player's own source (null before it was created or after it was destroyed).
  engine::AudioSource* Source() const { return _audioSource.Get(); }

 protected:
  void OnCreated() override;

 private:
  engine::Ref<engine::AudioSource> _audioSource;
};

}  // namespace game
