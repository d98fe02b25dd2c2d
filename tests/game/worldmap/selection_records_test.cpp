/*
 * Checks the four selection records behind the world map: the location, the game scene, the start
 * animal and the location the figure walks from. The location is the only one written to the
 * preferences; the others must leave the store empty. Its stored value does not count by itself:
 * until the setter is called in this run, the getter answers Map_Home whatever the store holds.
 * The records belong to the process, so the two tests that need them untouched do their checks in
 * a child process.
 */
#include "tests/common/temp_dir.h"
#include "tests/game/content/content_fixture.h"

#include "engine/store/prefs_store.h"

#include "game/worldmap/world_map_controller.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using game::WorldMapController;

class WorldMapControllerRecords : public testing_support::ContentTest {};

// The "threadsafe" style runs the statement in a newly started copy of the test program, so the
// records there really are those of a fresh process.
TEST_F(WorldMapControllerRecords, FreshProcessReadsTheDefaults) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A failed EXPECT in the child would not reach the parent, so the four checks are folded into
  // one flag and reported as exit code 0 or 1.
  EXPECT_EXIT(
      {
        const bool ok = WorldMapController::SelectedWorldMap() == "Map_Home" &&
                        WorldMapController::DesiredGameScene() == "Game_Mode_0" &&
                        WorldMapController::SelectedStartAnimal().empty() &&
                        WorldMapController::OldWorldMapForShowChangeMapAnimation().empty();
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(WorldMapControllerRecords, StoredSelectionCountsOnlyOnceSetInThisRun) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  testing_support::TempDir dir;
  // The child runs this test from its start up to EXPECT_EXIT, so the file is written there too
  // before the store is opened on it.
  dir.Write("prefs.json", R"({"SelectedLocationKey": "Map_Garden"})");
  EXPECT_EXIT(
      {
        engine_.Provide(engine::PrefsStore::Open(dir.Path()));
        bool ok = engine::Prefs().GetString("SelectedLocationKey") == "Map_Garden" &&
                  WorldMapController::SelectedWorldMap() == "Map_Home";
        WorldMapController::SetSelectedWorldMap(engine::Prefs().GetString("SelectedLocationKey"));
        ok = ok && WorldMapController::SelectedWorldMap() == "Map_Garden";
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(WorldMapControllerRecords, SelectingALocationPersistsItAtOnce) {
  testing_support::TempDir dir;
  engine_.Provide(engine::PrefsStore::Open(dir.Path()));
  WorldMapController::SetSelectedWorldMap("Map_Sea");
  EXPECT_EQ(WorldMapController::SelectedWorldMap(), "Map_Sea");
  // Flush has to succeed before a second store is opened on the same folder, as that store is what
  // shows the id reached the disk.
  ASSERT_TRUE(engine::Prefs().Flush());
  EXPECT_EQ(engine::PrefsStore::Open(dir.Path())->GetString("SelectedLocationKey"), "Map_Sea");
}

TEST_F(WorldMapControllerRecords, SelectingTheEmptyIdStoresItAndReadsTheDefault) {
  WorldMapController::SetSelectedWorldMap("Map_Sea");
  WorldMapController::SetSelectedWorldMap("");
  EXPECT_TRUE(engine::Prefs().Has("SelectedLocationKey"));
  // The fallback "x" tells a stored empty id from a missing key, which would read as "x". The
  // getter still answers with the default location.
  EXPECT_EQ(engine::Prefs().GetString("SelectedLocationKey", "x"), "");
  EXPECT_EQ(WorldMapController::SelectedWorldMap(), "Map_Home");
}

TEST_F(WorldMapControllerRecords, DesiredSceneFallsBackToModeZeroWhenUnset) {
  WorldMapController::SetDesiredGameScene("Game_Mode_2");
  EXPECT_EQ(WorldMapController::DesiredGameScene(), "Game_Mode_2");
  WorldMapController::SetDesiredGameScene({});
  EXPECT_EQ(WorldMapController::DesiredGameScene(), "Game_Mode_0");
  EXPECT_FALSE(engine::Prefs().Has("SelectedLocationKey")) << "the scene is not persisted";
  // Wider than the check above: no key at all may be written, under whatever name. This relies on
  // the fixture starting with an empty store.
  EXPECT_EQ(engine::Prefs().Size(), 0u);
}

TEST_F(WorldMapControllerRecords, PlainRecordsStoreWhatTheyAreGiven) {
  WorldMapController::SetSelectedStartAnimal("Pig");
  WorldMapController::SetOldWorldMapForShowChangeMapAnimation("Map_Home");
  EXPECT_EQ(WorldMapController::SelectedStartAnimal(), "Pig");
  EXPECT_EQ(WorldMapController::OldWorldMapForShowChangeMapAnimation(), "Map_Home");
  EXPECT_EQ(engine::Prefs().Size(), 0u);
}

}  // namespace
