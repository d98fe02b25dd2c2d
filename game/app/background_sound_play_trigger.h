// BackgroundSoundPlayTrigger: names the tune of its scene (or part of a scene). Each time it is
// enabled it asks the music player for its clip and sets the music volume.
#pragma once

#include "engine/core/audio_clip.h"
#include "engine/core/component.h"

namespace game {

class BackgroundSoundPlayTrigger : public engine::Component {
 public:
  /// Editor data: the tune (null: no music) and its volume (0 to 1, default 1).
  void Configure(engine::AudioClipPtr clip, float volume = 1.0f) {
    _clip = std::move(clip);
    _volume = volume;
  }
  const engine::AudioClipPtr& ClipToPlay() const { return _clip; }
  float VolumeToSet() const { return _volume; }

 protected:
  void OnActivated() override;

 private:
  engine::AudioClipPtr _clip;
  float _volume = 1.0f;
};

}  // namespace game
