// GrownUpSettings: what a grown-up sets in the grown-ups' corner, kept in the settings store and
// applied to the whole game: the volume of music, voices and effects, reduced motion and the
// one-switch mode's step time.
//
// Keys (integers): "MusicVolume", "VoiceVolume", "EffectsVolume" (percent of full loudness's
// amplitude, 0 to 100, absent 100); "ReducedMotion" (0 or 1, absent 0); "SwitchStepMs"
// (milliseconds between the focus's own steps, 0 for no one-switch mode, or 500 to 10000; absent
// 0). A value out of range, or a string, costs only itself: one warning names it and its default
// is used, every other key is kept.
#pragma once

#include "engine/audio/audio_mixer.h"
#include "engine/core/engine.h"

namespace game {

class GrownUpSettings {
 public:
  static constexpr const char* kMusicVolumeKey = "MusicVolume";
  static constexpr const char* kVoiceVolumeKey = "VoiceVolume";
  static constexpr const char* kEffectsVolumeKey = "EffectsVolume";
  static constexpr const char* kReducedMotionKey = "ReducedMotion";
  static constexpr const char* kSwitchStepKey = "SwitchStepMs";
  static constexpr int kMinSwitchStepMs = 500;
  static constexpr int kMaxSwitchStepMs = 10000;

  struct Values {
    int musicVolume = 100;  ///< percent
    int voiceVolume = 100;
    int effectsVolume = 100;
    bool reducedMotion = false;
    int switchStepMs = 0;  ///< 0: no one-switch mode
  };

  /// What is in force now.
  static const Values& Current() { return TheValues(); }
  static int Volume(engine::SoundKind kind);

  /// Reads the saved settings and applies them. Runs once, before the first scene loads.
  static void LoadSavedSetting();
  /// Each setter stores the value (clamped into its range), saves at once and applies it.
  static void SetVolume(engine::SoundKind kind, int percent);
  static void SetReducedMotion(bool on);
  static void SetSwitchStepMs(int ms);
  /// Applies the values in force to the mixer, the engine's settings and the focus navigator.
  static void Apply();

  GrownUpSettings() = delete;

 private:
  /// This run's values (Engine::RunState).
  static Values& TheValues() { return engine::Engine::Current().RunState<Values>(); }
};

}  // namespace game
