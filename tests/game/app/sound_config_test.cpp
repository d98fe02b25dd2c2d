/*
 * Follows the mute setting from the preferences store through SoundConfig to the listener's volume
 * and the toggle buttons' pictures. Loading turns the stored number into a flag and a volume of 0
 * or 1; Switch and a button press change the flag, save it and apply it in the same call. The last
 * test checks that the boot hook does this loading before the first scene is built. Flag and
 * volume are shared by the whole process, so the tests reset them before and after.
 */
#include "game/app/sound_config.h"

#include "tests/common/engine_fixture.h"
#include "tests/common/temp_dir.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/store/prefs_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

#include "game/app/before_first_scene_load.h"
#include "game/app/sound_toggle_button.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace game {
namespace {

namespace fs = std::filesystem;

// The mute flag and the listener volume live for the process; every test starts with sound on.
void ResetSound() {
  SoundConfig::SetSound(true);
  engine::AudioListener::SetVolume(1.f);
}

class SoundConfigTest : public testing_support::EngineTest {
 protected:
  SoundConfigTest() {
    // The reset runs before this test's store is provided, so it cannot leave a mute key there;
    // the fresh install test relies on finding none.
    ResetSound();
    prefs_ = engine::PrefsStore::Open(dir_);
    engine_.Provide(prefs_);
  }
  ~SoundConfigTest() override { ResetSound(); }
  // What a fresh start would read from disk once the saves made so far are written.
  std::optional<int> StoredMute() const {
    prefs_->Flush();
    auto reread = engine::PrefsStore::Open(dir_);
    // A missing key is kept apart from a stored 0, as both mean sound on but only the latter shows
    // that something was saved.
    if (!reread->Has(SoundConfig::MUTE_KEY)) return std::nullopt;
    return reread->GetInt(SoundConfig::MUTE_KEY);
  }

  testing_support::TempDir temp_;
  // Initialised from temp_, so it has to be declared after it.
  fs::path dir_ = temp_.Path();
  std::shared_ptr<engine::PrefsStore> prefs_;
};

struct StoredCase {
  // Empty means that the key is not written at all.
  std::optional<int> stored;
  bool muted;
};

class SoundConfigLoadTest : public SoundConfigTest,
                            public ::testing::WithParamInterface<StoredCase> {};

TEST_P(SoundConfigLoadTest, AnyStoredValueAboveZeroReadsAsMuted) {
  if (GetParam().stored) prefs_->SetInt(SoundConfig::MUTE_KEY, *GetParam().stored);
  SoundConfig::LoadSavedSetting();
  EXPECT_EQ(SoundConfig::IsMute().Value(), GetParam().muted);
  EXPECT_EQ(engine::AudioListener::Volume(), GetParam().muted ? 0.f : 1.f);
  EXPECT_EQ(log_.Count("Sound config load saved setting"), 1);
}

// The boundary lies between 0 and 1: 5 mutes just as 1 does, while -3 leaves the sound on like 0
// or a missing key.
INSTANTIATE_TEST_SUITE_P(Values, SoundConfigLoadTest,
                         ::testing::Values(StoredCase{std::nullopt, false}, StoredCase{0, false},
                                           StoredCase{1, true}, StoredCase{5, true},
                                           StoredCase{-3, false}),
                         [](const ::testing::TestParamInfo<StoredCase>& i) {
                           if (!i.param.stored) return std::string("NothingStored");
                           const int v = *i.param.stored;
                           // Test names cannot hold a minus sign, so -3 is spelled out as
                           // "StoredMinus3".
                           return "Stored" +
                                  (v < 0 ? "Minus" + std::to_string(-v) : std::to_string(v));
                         });

TEST_F(SoundConfigTest, SwitchStoresSavesAndAppliesEachTime) {
  SoundConfig::LoadSavedSetting();
  SoundConfig::Switch();
  EXPECT_TRUE(SoundConfig::IsMute().Value());
  // Read back through a second store, so a Switch that changed only the value in memory would fail
  // here.
  EXPECT_EQ(StoredMute(), 1);
  EXPECT_EQ(engine::AudioListener::Volume(), 0.f);
  SoundConfig::Switch();
  EXPECT_FALSE(SoundConfig::IsMute().Value());
  EXPECT_EQ(StoredMute(), 0);
  EXPECT_EQ(engine::AudioListener::Volume(), 1.f);
}

class SoundToggleButtonTest : public SoundConfigTest {
 protected:
  SoundToggleButtonTest()
      : on_(std::make_shared<engine::Sprite>()), off_(std::make_shared<engine::Sprite>()) {}

  engine::SceneObject& MakeToggle(const char* name) {
    engine::SceneObject& obj = CurrentScene().CreateObject(name);
    auto& image = obj.Add<engine::Image>();
    obj.Add<engine::Button>();
    obj.Add<SoundToggleButton>().Configure(&image, on_, off_);
    return obj;
  }
  const engine::SpritePtr& Shown(engine::SceneObject& toggle) {
    return toggle.Get<engine::Image>()->GetSprite();
  }

  engine::SpritePtr on_, off_;
};

TEST_F(SoundToggleButtonTest, FreshInstallShowsSoundOnAndTwoPressesGoMutedAndBack) {
  SoundConfig::LoadSavedSetting();
  // Loading on a fresh install applies the default without writing it.
  EXPECT_EQ(StoredMute(), std::nullopt);
  engine::SceneObject& a = MakeToggle("ToggleA");
  engine::SceneObject& b = MakeToggle("ToggleB");
  // The toggles get a frame to start before their pictures are read.
  Step();
  EXPECT_EQ(Shown(a), on_);

  a.Get<engine::Button>()->Press();
  EXPECT_EQ(StoredMute(), 1);
  EXPECT_EQ(engine::AudioListener::Volume(), 0.f);
  // No frame passes between the press and these checks: the pressed toggle and the other one have
  // both changed within the call.
  EXPECT_EQ(Shown(a), off_);
  EXPECT_EQ(Shown(b), off_);  // every toggle shows the one global state

  a.Get<engine::Button>()->Press();
  EXPECT_EQ(StoredMute(), 0);
  EXPECT_EQ(engine::AudioListener::Volume(), 1.f);
  EXPECT_EQ(Shown(a), on_);
  EXPECT_EQ(Shown(b), on_);
}

TEST(BeforeFirstSceneLoadTest, SavedMuteIsAppliedBeforeTheFirstSceneIsBuilt) {
  ResetSound();
  testing_support::TempDir temp;
  const fs::path& dir = temp.Path();
  {
    engine::Engine engine;
    testing_support::LogCapture log;
    auto prefs = engine::PrefsStore::Open(dir);
    prefs->SetInt(SoundConfig::MUTE_KEY, 1);
    engine.Provide(prefs);
    BeforeFirstSceneLoad::Install(engine);
    BeforeFirstSceneLoad::Install(engine);  // a second call does not run the hooks again
    engine.Frame(1.0 / 60.0);
    // A frame alone does not trigger the hook; it waits for a scene load.
    EXPECT_EQ(log.Count("Sound config load saved setting"), 0);  // no scene asked for yet

    bool mutedWhileBuilding = false;
    // Neither start value can pass the checks below, so a builder that never ran makes the test
    // fail.
    float volumeWhileBuilding = -1.f;
    engine.Scenes().Register("Main_Menu", [&](engine::Scene&) {
      mutedWhileBuilding = SoundConfig::IsMute().Value();
      volumeWhileBuilding = engine::AudioListener::Volume();
    });
    engine.Scenes().Register("World_Map", [](engine::Scene&) {});
    auto first = engine.Scenes().RequestSceneLoad("Main_Menu");
    engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(mutedWhileBuilding);
    EXPECT_EQ(volumeWhileBuilding, 0.f);
    auto second = engine.Scenes().RequestSceneLoad("World_Map");
    engine.Frame(1.0 / 60.0);
    // The second scene load does not read the setting again.
    EXPECT_EQ(log.Count("Sound config load saved setting"), 1);
  }
  ResetSound();
}

}  // namespace
}  // namespace game
