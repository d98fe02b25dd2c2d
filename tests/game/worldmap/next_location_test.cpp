// The step to the next location when a game-mode scene's queue is done.
#include "tests/game/content/content_fixture.h"

#include "engine/core/scene_object.h"
#include "engine/store/prefs_store.h"

#include "game/app/scene_loader.h"
#include "game/content/asset_unlocker.h"
#include "game/framework/task_queue_game_controller.h"
#include "game/worldmap/load_next_map_level_on_game_completed.h"
#include "game/worldmap/world_map_controller.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class NextLocationTest : public testing_support::ContentTest {
 protected:
  NextLocationTest() {
    for (const char* n : {"Main_Menu", "World_Map", "Game_Mode_1"})
      engine_.Scenes().Register(n, [](engine::Scene&) {});
    // Played in mode 1, entered through the loader, with a controller whose queue we finish.
    engine_.Scenes().Register("Game_Mode_1", [this](engine::Scene& s) {
      engine::SceneObject& o = s.CreateObject("GameController");
      controller = &o.Add<TaskQueueGameController>();
      o.Add<LoadNextMapLevelOnGameCompleted>();
    });
    SceneLoader::Load(std::make_shared<SceneDefine>("Game_Mode_1"), true);
    Step(2);
  }
  /// Finishes the queue and lets the switch behind the curtain happen.
  void Complete() {
    controller->OnGameCompleted.Emit();
    StepSeconds(1.9);
    EXPECT_EQ(Active(), "Game_Mode_1") << "the switch waits 2 s behind the curtain";
    StepSeconds(0.2);
  }
  std::string Active() { return engine_.Scenes().ActiveSceneName(); }
  static std::string Stored() { return engine::Prefs().GetString("SelectedLocationKey", "-"); }

  TaskQueueGameController* controller = nullptr;
};

// In the test content Map_Garden's next location names no asset.
TEST_F(NextLocationTest, AfterTheLastLocationTheMainMenuWithTheModeRecorded) {
  WorldMapController::SetSelectedWorldMap("Map_Garden");
  Complete();
  EXPECT_EQ(Active(), "Main_Menu");
  EXPECT_EQ(WorldMapController::DesiredGameScene(), "Game_Mode_1");
  EXPECT_EQ(Stored(), "Map_Garden");
  EXPECT_FALSE(SceneLoader::CurrentScene() == SceneLoader::LastCacheScene()) << "not cached";
}

TEST_F(NextLocationTest, AMissingCurrentLocationAlsoGoesToTheMainMenu) {
  WorldMapController::SetSelectedWorldMap("Map_Gone");
  Complete();
  EXPECT_EQ(Active(), "Main_Menu");
}

// Map_Home's next location, Map_Garden, does not unlock by itself.
TEST_F(NextLocationTest, ANextLocationThatStaysLockedKeepsTheSelectionAndReturnsToTheMap) {
  WorldMapController::SetSelectedWorldMap("Map_Home");
  WorldMapController::SetSelectedStartAnimal("Pig");
  Complete();
  EXPECT_EQ(Active(), "World_Map");
  EXPECT_FALSE(engine::Prefs().Has("world_unlocked:Map_Garden"));
  EXPECT_EQ(Stored(), "Map_Home");
  EXPECT_EQ(WorldMapController::SelectedStartAnimal(), "Pig");
  EXPECT_EQ(WorldMapController::OldWorldMapForShowChangeMapAnimation(), "Map_Home");
  EXPECT_EQ(WorldMapController::DesiredGameScene(), "Game_Mode_1");
}

TEST_F(NextLocationTest, ANextLocationUnlockedEarlierIsSelectedEvenWithoutAutoUnlock) {
  WorldMapController::SetSelectedWorldMap("Map_Home");
  WorldMapController::SetSelectedStartAnimal("Pig");
  AssetUnlocker::UnlockWorld("Map_Garden");
  Complete();
  EXPECT_EQ(Active(), "World_Map");
  EXPECT_EQ(Stored(), "Map_Garden");
  EXPECT_EQ(WorldMapController::SelectedStartAnimal(), "");
  EXPECT_EQ(WorldMapController::OldWorldMapForShowChangeMapAnimation(), "Map_Home");
}

// The shipped farm is followed by the garden, which unlocks by itself.
TEST_F(NextLocationTest, AnAutoUnlockingNextLocationIsUnlockedStoredAndSelected) {
  UseContentRoot(PUZZLEZOO_ASSETS_DIR);
  WorldMapController::SetSelectedWorldMap("Map_Home");
  Complete();
  EXPECT_EQ(Active(), "World_Map");
  EXPECT_EQ(engine::Prefs().GetInt("world_unlocked:Map_Garden", 0), 1);
  EXPECT_EQ(Stored(), "Map_Garden");
  EXPECT_EQ(WorldMapController::SelectedStartAnimal(), "");
}

}  // namespace
}  // namespace game
