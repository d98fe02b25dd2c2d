/*
 * Writes a prefs.json into a temporary directory, opens it as the engine's store and checks what
 * GrownUpSettings makes of it, both in its own values and where they take effect: mixer volumes,
 * the reduced motion flag and the switch step. Open is the path each test takes from JSON text to
 * applied settings, and it can run again within one test. The setters are checked in the other
 * direction, by flushing the store and reading the file through a second one.
 */
#include "game/app/grown_up_settings.h"

#include "tests/common/engine_fixture.h"
#include "tests/common/log_capture.h"
#include "tests/common/temp_dir.h"

#include "engine/audio/audio_mixer.h"
#include "engine/store/prefs_store.h"
#include "engine/ui/focus_navigator.h"

#include <gtest/gtest.h>

#include <fstream>

namespace game {
namespace {

class GrownUpSettingsTest : public testing_support::EngineTest {
 protected:
  // The mixer is installed before a test calls Open, because loading the settings pushes the
  // stored volumes into it.
  GrownUpSettingsTest() { engine::AudioMixer::Install(engine_, false); }
  ~GrownUpSettingsTest() override {
    // The values live for the process: leave the defaults for the next test.
    std::filesystem::remove(temp_.Path() / "prefs.json");
    Open("{}");
  }
  void Open(const std::string& json) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // PrefsStore::Open reads the file.
    std::ofstream(temp_.Path() / "prefs.json") << json;
    engine_.Provide(engine::PrefsStore::Open(temp_.Path()));
    GrownUpSettings::LoadSavedSetting();
  }

  testing_support::TempDir temp_;
  testing_support::LogCapture log_;
};

TEST_F(GrownUpSettingsTest, StoredValuesAreAppliedToTheMixerTheClockAndTheFocus) {
  // Volumes are stored as percent and the step in milliseconds: 50 becomes a gain of 0.5, and 1500
  // becomes 1.5 seconds. The effects key is left out on purpose, to see its default of full
  // volume.
  Open(R"({"MusicVolume": 50, "VoiceVolume": 0, "ReducedMotion": 1, "SwitchStepMs": 1500})");
  engine::AudioMixer& mixer = engine::AudioMixer::Of(engine_);
  EXPECT_FLOAT_EQ(mixer.KindVolume(engine::SoundKind::Music), 0.5f);
  EXPECT_FLOAT_EQ(mixer.KindVolume(engine::SoundKind::Voice), 0.f);
  EXPECT_FLOAT_EQ(mixer.KindVolume(engine::SoundKind::Effect), 1.f) << "absent: full";
  EXPECT_TRUE(engine_.Settings().ReducedMotion());
  EXPECT_DOUBLE_EQ(engine::FocusNavigator::Ensure(engine_).SwitchStep(), 1.5);
  EXPECT_EQ(log_.Count("settings:"), 0);
}

// A broken value costs only itself: one warning, its default, every other key kept.
TEST_F(GrownUpSettingsTest, ABrokenValueCostsOnlyItself) {
  // Four values are broken in different ways: 150 is above 100, "loud" is not a number, 2 is not a
  // flag, and 100 ms is too short a step. None is clamped on loading: 150 gives the default 100,
  // and a step of 100 gives 0.
  Open(R"({"MusicVolume": 150, "VoiceVolume": "loud", "EffectsVolume": 25,)"
       R"( "ReducedMotion": 2, "SwitchStepMs": 100})");
  const GrownUpSettings::Values& v = GrownUpSettings::Current();
  EXPECT_EQ(v.musicVolume, 100);
  EXPECT_EQ(v.voiceVolume, 100);
  EXPECT_EQ(v.effectsVolume, 25);
  EXPECT_FALSE(v.reducedMotion);
  EXPECT_EQ(v.switchStepMs, 0);
  EXPECT_EQ(log_.Count("settings: MusicVolume is not"), 1);
  EXPECT_EQ(log_.Count("settings: VoiceVolume is not"), 1);
  EXPECT_EQ(log_.Count("settings: ReducedMotion is not"), 1);
  EXPECT_EQ(log_.Count("settings: SwitchStepMs is not"), 1);
}

TEST_F(GrownUpSettingsTest, SettersStoreSaveAndApplyAtOnce) {
  Open("{}");
  GrownUpSettings::SetVolume(engine::SoundKind::Effect, 75);
  // A setter clamps where loading falls back: the same 100 ms that reads as 0 from a file is
  // stored here as 500.
  GrownUpSettings::SetSwitchStepMs(100);
  GrownUpSettings::SetReducedMotion(true);
  ASSERT_TRUE(engine::Prefs().Flush()) << "every setter saved";
  auto reread = engine::PrefsStore::Open(temp_.Path());
  EXPECT_EQ(reread->GetInt(GrownUpSettings::kEffectsVolumeKey), 75);
  EXPECT_EQ(reread->GetInt(GrownUpSettings::kSwitchStepKey), 500) << "clamped into its range";
  EXPECT_EQ(reread->GetInt(GrownUpSettings::kReducedMotionKey), 1);
  EXPECT_FLOAT_EQ(engine::AudioMixer::Of(engine_).KindVolume(engine::SoundKind::Effect), 0.75f);
}

}  // namespace
}  // namespace game
