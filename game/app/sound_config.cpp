/*
 * Keeps three copies of the mute state in step: the observable flag, the stored number and the
 * listener's volume.
 */
#include "game/app/sound_config.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/store/prefs_store.h"

namespace game {

engine::ObservableValue<bool> SoundConfig::_isMute{false};

void SoundConfig::LoadSavedSetting() {
  engine::Log::Info("Sound config load saved setting");
  _isMute.SetValue(engine::Prefs().GetInt(MUTE_KEY, 0) > 0);
  UpdateSound();
}

void SoundConfig::UpdateSound() { engine::AudioListener::SetVolume(_isMute.Value() ? 0.f : 1.f); }

void SoundConfig::SetSound(bool enabled) {
  _isMute.SetValue(!enabled);
  engine::PrefsStore& prefs = engine::Prefs();
  prefs.SetInt(MUTE_KEY, enabled ? 0 : 1);
  prefs.Save();
  UpdateSound();
}

// Passing the muted state as `enabled` inverts it: while muted this is SetSound(true), which
// stores 0 and restores volume 1.
void SoundConfig::Switch() { SetSound(_isMute.Value()); }

}  // namespace game
