// SoundConfig: the game's one sound setting, a global mute switch kept in the settings store
// under "MUTE_KEY" (1 muted, 0 sound on; any value above 0 reads as muted) and applied as the
// listener's master volume.
#pragma once

#include "engine/reactive/observable_value.h"

namespace game {

class SoundConfig {
 public:
  static constexpr const char* MUTE_KEY = "MUTE_KEY";

  /// True while sound is muted; false at process start until the saved setting is read.
  static engine::ReadOnlyObservableValue<bool> IsMute() { return _isMute.ReadOnly(); }

  /// Reads the saved setting and applies it. Runs once, before the first scene loads.
  static void LoadSavedSetting();
  /// Master volume 0 while muted, 1 otherwise.
  static void UpdateSound();
  /// Sound on (`enabled`) or muted; stored and saved at once, then applied.
  static void SetSound(bool enabled);
  /// Flips the setting.
  static void Switch();

  SoundConfig() = delete;

 private:
  static engine::ObservableValue<bool> _isMute;
};

}  // namespace game
