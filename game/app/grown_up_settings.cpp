/*
 * Keeps the grown-ups' values in step in three places: this run's Values, the settings store and
 * the running engine. Loading checks each saved value, fills Values and applies the lot once at
 * the end. A setter goes the other way: it clamps into Values, writes that same clamped value to
 * the store, then calls Apply, which pushes all the values again and not just the changed one.
 */
#include "game/app/grown_up_settings.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/prefs_store.h"
#include "engine/ui/focus_navigator.h"

#include <algorithm>

namespace game {

namespace {

// Effect leaves the switch and shares the final return, so the function returns a key on every
// path. VolumeOf has the same shape, and the two must pair each kind with the same setting.
const char* VolumeKey(engine::SoundKind kind) {
  switch (kind) {
    case engine::SoundKind::Music:
      return GrownUpSettings::kMusicVolumeKey;
    case engine::SoundKind::Voice:
      return GrownUpSettings::kVoiceVolumeKey;
    case engine::SoundKind::Effect:
      break;
  }
  return GrownUpSettings::kEffectsVolumeKey;
}

// Returns a reference so that loading and SetVolume can write through the same mapping that Volume
// reads.
int& VolumeOf(GrownUpSettings::Values& v, engine::SoundKind kind) {
  switch (kind) {
    case engine::SoundKind::Music:
      return v.musicVolume;
    case engine::SoundKind::Voice:
      return v.voiceVolume;
    case engine::SoundKind::Effect:
      break;
  }
  return v.effectsVolume;
}

/// The integer at `key` when it is absent (the default) or accepted by `ok`; otherwise one
/// warning and the default.
template <class Ok>
int Read(const engine::PrefsStore& prefs, const char* key, int fallback, Ok ok, const char* range) {
  if (!prefs.Has(key)) return fallback;
  // The smallest int marks "no integer here" when passed as GetInt's fallback. It is written as a
  // subtraction because 2147483648 does not fit an int. A stored value equal to it is refused too.
  constexpr int kNotAnInteger = -2147483647 - 1;
  const int v = prefs.GetInt(key, kNotAnInteger);
  if (v != kNotAnInteger && ok(v)) return v;
  engine::Log::Warning(std::string("settings: ") + key + " is not " + range + "; using " +
                       std::to_string(fallback));
  return fallback;
}

// Zero stands apart from the range: 0 and 500 pass, 499 and 10001 do not.
bool ValidSwitchStep(int ms) {
  return ms == 0 ||
         (ms >= GrownUpSettings::kMinSwitchStepMs && ms <= GrownUpSettings::kMaxSwitchStepMs);
}

void Store(const char* key, int value) {
  engine::PrefsStore& prefs = engine::Prefs();
  prefs.SetInt(key, value);
  prefs.Save();
}

}  // namespace

int GrownUpSettings::Volume(engine::SoundKind kind) { return VolumeOf(TheValues(), kind); }

void GrownUpSettings::LoadSavedSetting() {
  const engine::PrefsStore& prefs = engine::Prefs();
  const Values defaults;
  auto percent = [](int v) { return v >= 0 && v <= 100; };
  for (engine::SoundKind kind :
       {engine::SoundKind::Music, engine::SoundKind::Voice, engine::SoundKind::Effect}) {
    // A saved 130 fails the check, so this kind gets 100 and the loop goes on to the next one.
    VolumeOf(TheValues(), kind) =
        Read(prefs, VolumeKey(kind), 100, percent, "a percentage from 0 to 100");
  }
  TheValues().reducedMotion =
      Read(
          prefs, kReducedMotionKey, 0, [](int v) { return v == 0 || v == 1; }, "0 or 1") == 1;
  TheValues().switchStepMs = Read(prefs, kSwitchStepKey, defaults.switchStepMs, ValidSwitchStep,
                                  "0 or a number of milliseconds from 500 to 10000");
  Apply();
}

void GrownUpSettings::SetVolume(engine::SoundKind kind, int percent) {
  VolumeOf(TheValues(), kind) = std::clamp(percent, 0, 100);
  Store(VolumeKey(kind), VolumeOf(TheValues(), kind));
  Apply();
}

void GrownUpSettings::SetReducedMotion(bool on) {
  TheValues().reducedMotion = on;
  Store(kReducedMotionKey, on ? 1 : 0);
  Apply();
}

void GrownUpSettings::SetSwitchStepMs(int ms) {
  // Zero and below switch the mode off; anything else is pulled into the range, so 200 becomes 500
  // and 20000 becomes 10000. LoadSavedSetting therefore accepts whatever is stored here.
  TheValues().switchStepMs = ms <= 0 ? 0 : std::clamp(ms, kMinSwitchStepMs, kMaxSwitchStepMs);
  Store(kSwitchStepKey, TheValues().switchStepMs);
  Apply();
}

void GrownUpSettings::Apply() {
  if (!engine::Engine::Exists()) return;
  engine::Engine& engine = engine::Engine::Current();
  // Without a mixer only the volumes are skipped; the two settings below still take effect.
  if (engine::AudioMixer* mixer = engine::AudioMixer::Find()) {
    for (engine::SoundKind kind :
         {engine::SoundKind::Music, engine::SoundKind::Voice, engine::SoundKind::Effect})
      mixer->SetKindVolume(kind, static_cast<float>(Volume(kind)) / 100.f);
  }
  engine.Settings().reducedMotion = TheValues().reducedMotion;
  // The navigator is given seconds: 1500 ms becomes 1.5. Dividing by 1000.0 keeps the fraction
  // that an integer division would drop.
  engine::FocusNavigator::Ensure(engine).SetSwitchStep(TheValues().switchStepMs / 1000.0);
}

}  // namespace game
