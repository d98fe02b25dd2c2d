// The one boot path of the desktop and the browser entries.
#include "game/boot/boot.h"

#include "tests/common/case_name.h"
#include "tests/common/log_capture.h"
#include "tests/common/temp_dir.h"

#include "engine/backend/headless_backend.h"
#include "engine/core/engine.h"
#include "engine/store/prefs_store.h"

#include "game/worldmap/world_map_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game::BootOptions;
using game::BootResult;
using game::WorldMapController;

/// A headless backend that records what happened to it and can refuse to open.
class TestBackend : public engine::HeadlessBackend {
 public:
  bool Open(engine::Engine& engine, std::string& error) override {
    // Recorded before the refusal, so a failed open still appears in the list.
    events.push_back("open");
    if (fail) {
      error = "the canvas is gone";
      return false;
    }
    return HeadlessBackend::Open(engine, error);
  }
  bool fail = false;
  std::vector<std::string> events;
};

class BootTest : public ::testing::Test {
 protected:
  // Shuts the engine down while the backend is still alive: backend_ is declared after engine_ and
  // so is destroyed before it.
  ~BootTest() override { engine_.Shutdown(); }
  // Boots with a fresh set of options on the same engine and backend. Both hooks write into the
  // backend's event list, so one vector shows the order of settings, backend and first scene.
  BootResult Boot(std::string firstScene, bool fallBack = false) {
    BootOptions options;
    options.firstScene = std::move(firstScene);
    options.unknownSceneStartsFirstScene = fallBack;
    options.dataDir = data_.Path();
    options.assetsDir = PUZZLEZOO_ASSETS_DIR;
    options.prefsOpened = [this](engine::PrefsStore&) { backend_.events.push_back("prefs"); };
    options.beforeFirstScene = [this](engine::Engine& e) {
      // Appends the scene pending at that moment. An empty name leaves the text ending in a space,
      // which is how a test sees that nothing has been requested yet.
      backend_.events.push_back("before first scene " + e.Scenes().PendingSceneName());
    };
    return game::Boot(engine_, backend_, options, error_);
  }

  testing_support::TempDir data_;
  testing_support::LogCapture log_;
  engine::Engine engine_;
  TestBackend backend_;
  std::string error_;
};

// One boot by scene name and what it must lead to; name becomes the test's name.
struct FirstScene {
  std::string name;
  std::string scene;      ///< the entry's first scene
  std::string requested;  ///< the scene whose load is requested
  std::string mode;       ///< the mode being played afterwards
};

class BootFirstScene : public BootTest, public ::testing::WithParamInterface<FirstScene> {};

TEST_P(BootFirstScene, RequestsTheSceneAndRecordsAGameModeAsTheModeBeingPlayed) {
  ASSERT_EQ(Boot(GetParam().scene), BootResult::Started) << error_;
  EXPECT_EQ(engine_.Scenes().PendingSceneName(), GetParam().requested);
  // Booting straight into a game mode skips the world map, so the boot itself has to record that
  // mode as the desired one.
  EXPECT_EQ(WorldMapController::DesiredGameScene(), GetParam().mode);
  EXPECT_EQ(backend_.events, (std::vector<std::string>{"prefs", "open", "before first scene "}))
      << "the settings store opens first, the first scene is requested after the hook";
  EXPECT_TRUE(engine_.Scenes().IsRegistered("World_Map")) << "every scene is registered";
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, BootFirstScene,
    ::testing::Values(FirstScene{"Default", "", "Main_Menu", "Game_Mode_0"},
                      FirstScene{"WorldMap", "World_Map", "World_Map", "Game_Mode_0"},
                      FirstScene{"Mode1", "Game_Mode_1", "Game_Mode_1", "Game_Mode_1"},
                      FirstScene{"Mode2", "Game_Mode_2", "Game_Mode_2", "Game_Mode_2"}),
    testing_support::NameMember());

TEST_F(BootTest, AnUnknownSceneFailsBeforeTheBackendOpensUnlessTheEntryFallsBack) {
  EXPECT_EQ(Boot("Nowhere"), BootResult::UnknownScene);
  EXPECT_EQ(error_, "unknown scene 'Nowhere'");
  // The name is checked after the settings have opened but before the backend does, so a wrong
  // name opens no window.
  EXPECT_EQ(backend_.events, (std::vector<std::string>{"prefs"}));
  EXPECT_FALSE(engine_.Scenes().HasPendingLoad());

  error_.clear();
  // The same engine can be booted again because the first attempt stopped early. With the fallback
  // the unknown name is logged and no longer ends the boot.
  ASSERT_EQ(Boot("Nowhere", true), BootResult::Started);
  EXPECT_EQ(engine_.Scenes().PendingSceneName(), "Main_Menu");
  EXPECT_TRUE(log_.Contains("no scene 'Nowhere'; starting with Main_Menu"));
}

TEST_F(BootTest, AFailedBackendOpenIsOneErrorAndNoSceneIsRequested) {
  backend_.fail = true;
  EXPECT_EQ(Boot("Game_Mode_1"), BootResult::BackendFailed);
  EXPECT_EQ(error_, "the canvas is gone");
  // The list stops at "open": the hook and the scene request both depend on a backend that opened.
  EXPECT_EQ(backend_.events, (std::vector<std::string>{"prefs", "open"}))
      << "the first-scene hook does not run";
  EXPECT_FALSE(engine_.Scenes().HasPendingLoad());
}

}  // namespace
