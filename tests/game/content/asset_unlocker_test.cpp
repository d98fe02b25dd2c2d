/*
 * Checks the unlock flags of locations and animals: the exact text of their keys, the value
 * written, how other stored values read back, and that an unlock reaches the disk. AssetUnlocker's
 * static functions take no store; they work on the settings store of the engine in use, so a test
 * changes the store by providing another one. Most tests stay with the fixture's store in memory.
 * The two at the end open a store on a temporary folder instead, and open that folder a second
 * time to see what was really written.
 */
#include "game/content/asset_unlocker.h"

#include "tests/common/temp_dir.h"
#include "tests/game/content/content_fixture.h"

#include "engine/store/prefs_store.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using game::AssetUnlocker;

class AssetUnlockerTest : public testing_support::ContentTest {};

// The keys are the storage format: progress saved under one spelling is not found under another,
// so a changed prefix, separator or order of the parts would lock what a child has already
// unlocked.
TEST_F(AssetUnlockerTest, KeysAreExact) {
  EXPECT_EQ(AssetUnlocker::GetWorldUnlockKey("Map_Home"), "world_unlocked:Map_Home");
  EXPECT_EQ(AssetUnlocker::GetWorldAnimalUnlockKey("Game_Mode_1", "Map_Home", "Cow"),
            "animal_unlocked:Game_Mode_1_Map_Home_Cow");
  // Unset parts are empty text.
  EXPECT_EQ(AssetUnlocker::GetWorldAnimalUnlockKey("", "Map_Home", ""),
            "animal_unlocked:_Map_Home_");
  EXPECT_EQ(AssetUnlocker::GetWorldUnlockKey(""), "world_unlocked:");
}

TEST_F(AssetUnlockerTest, NeverWrittenIsLockedAndUnlockWritesOne) {
  EXPECT_FALSE(AssetUnlocker::CheckWorldUnlocked("Map_Garden"));
  EXPECT_FALSE(AssetUnlocker::CheckAnimalUnlocked("Game_Mode_0", "Map_Home", "Cow"));
  AssetUnlocker::UnlockWorld("Map_Garden");
  AssetUnlocker::UnlockAnimal("Game_Mode_0", "Map_Home", "Cow");
  EXPECT_TRUE(AssetUnlocker::CheckWorldUnlocked("Map_Garden"));
  EXPECT_TRUE(AssetUnlocker::CheckAnimalUnlocked("Game_Mode_0", "Map_Home", "Cow"));
  // The default is 0, so reading 1 shows that the flag was stored as a number under exactly this
  // key.
  EXPECT_EQ(engine::Prefs().GetInt("world_unlocked:Map_Garden", 0), 1);
  EXPECT_EQ(engine::Prefs().GetInt("animal_unlocked:Game_Mode_0_Map_Home_Cow", 0), 1);
}

// One animal flag is set, then each check changes a single part of its key: the mode, the
// location, the animal, and last only the case of a letter.
TEST_F(AssetUnlockerTest, FlagsAreSeparatePerModeLocationAnimalAndCase) {
  AssetUnlocker::UnlockAnimal("Game_Mode_0", "Map_Home", "Cow");
  EXPECT_FALSE(AssetUnlocker::CheckAnimalUnlocked("Game_Mode_1", "Map_Home", "Cow"));
  EXPECT_FALSE(AssetUnlocker::CheckAnimalUnlocked("Game_Mode_2", "Map_Home", "Cow"));
  EXPECT_FALSE(AssetUnlocker::CheckAnimalUnlocked("Game_Mode_0", "Map_Garden", "Cow"));
  EXPECT_FALSE(AssetUnlocker::CheckAnimalUnlocked("Game_Mode_0", "Map_Home", "Pig"));
  EXPECT_FALSE(AssetUnlocker::CheckAnimalUnlocked("Game_Mode_0", "Map_Home", "cow"));
  AssetUnlocker::UnlockWorld("Map_Garden");
  EXPECT_FALSE(AssetUnlocker::CheckWorldUnlocked("map_garden"));
  EXPECT_FALSE(AssetUnlocker::CheckWorldUnlocked("Map_Home"));
}

class StoredFlagValue : public testing_support::ContentTest,
                        public ::testing::WithParamInterface<std::pair<int, bool>> {};

// Writes the numbers straight into the store, because unlocking itself stores 1 and could not
// produce the negative or larger values.
TEST_P(StoredFlagValue, ReadsUnlockedOnlyAboveZero) {
  const auto [value, unlocked] = GetParam();
  engine::Prefs().SetInt("world_unlocked:Map_Home", value);
  engine::Prefs().SetInt("animal_unlocked:Game_Mode_2_Map_Home_Pig", value);
  EXPECT_EQ(AssetUnlocker::CheckWorldUnlocked("Map_Home"), unlocked);
  EXPECT_EQ(AssetUnlocker::CheckAnimalUnlocked("Game_Mode_2", "Map_Home", "Pig"), unlocked);
}

// The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int, and
// negating it would give the pair a wider type.
INSTANTIATE_TEST_SUITE_P(Cases, StoredFlagValue,
                         ::testing::Values(std::pair{-2147483647 - 1, false}, std::pair{-1, false},
                                           std::pair{0, false}, std::pair{1, true},
                                           std::pair{2, true}, std::pair{2147483647, true}),
                         [](const ::testing::TestParamInfo<std::pair<int, bool>>& i) {
                           // Test names may not contain a minus sign, so -1 becomes "StoredMinus1"
                           // while 2 becomes "Stored2".
                           const std::string v = std::to_string(i.param.first);
                           return "Stored" + (v[0] == '-' ? "Minus" + v.substr(1) : v);
                         });

// The text "1" is not converted to the number 1; a value of the wrong type counts as locked.
TEST_F(AssetUnlockerTest, AFlagStoredAsTextReadsLocked) {
  engine::Prefs().SetString("world_unlocked:Map_Home", "1");
  EXPECT_FALSE(AssetUnlocker::CheckWorldUnlocked("Map_Home"));
}

TEST_F(AssetUnlockerTest, EveryUnlockSavesAtOnce) {
  testing_support::TempDir dir;
  engine_.Provide(engine::PrefsStore::Open(dir.Path()));
  AssetUnlocker::UnlockAnimal("Game_Mode_1", "Map_Home", "Cow");
  // The file is looked at only after Flush has reported success, so a write still under way cannot
  // be missed.
  ASSERT_TRUE(engine::Prefs().Flush());
  // A second store opened on the same folder knows only what is on disk, not what the first one
  // holds in memory.
  EXPECT_EQ(
      engine::PrefsStore::Open(dir.Path())->GetInt("animal_unlocked:Game_Mode_1_Map_Home_Cow"), 1);
  // A second unlock saves again: the file comes back after being removed.
  std::filesystem::remove(dir / "prefs.json");
  // The flag is already 1 here, so skipping the save for an unchanged value would leave the file
  // missing.
  AssetUnlocker::UnlockAnimal("Game_Mode_1", "Map_Home", "Cow");
  ASSERT_TRUE(engine::Prefs().Flush());
  EXPECT_EQ(
      engine::PrefsStore::Open(dir.Path())->GetInt("animal_unlocked:Game_Mode_1_Map_Home_Cow"), 1);
  std::filesystem::remove(dir / "prefs.json");
  AssetUnlocker::UnlockWorld("Map_Sea");
  AssetUnlocker::UnlockWorld("Map_Sea");
  ASSERT_TRUE(engine::Prefs().Flush());
  EXPECT_EQ(engine::PrefsStore::Open(dir.Path())->GetInt("world_unlocked:Map_Sea"), 1);
}

// The game quitting right after them: its engine's shutdown waits for the settings' writer.
TEST_F(AssetUnlockerTest, UnlocksSurviveTheProcessEndingRightAfterThem) {
  testing_support::TempDir dir;
  // The child process leaves through _exit inside its branch, so it never returns into the test
  // runner; the lines after the branch belong to the parent.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    {
      engine::Engine engine;
      engine.Provide(engine::PrefsStore::Open(dir.Path()));
      AssetUnlocker::UnlockWorld("Map_Garden");
      AssetUnlocker::UnlockAnimal("Game_Mode_2", "Map_Garden", "Bee");
      engine.Shutdown();
      _exit(0);  // no other destructors, no other flushing: only what the store wrote counts
    }
  }
  int status = 0;
  // The parent waits before it opens the folder, and a child that crashed or ended with another
  // code fails here rather than as a missing flag below.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  engine_.Provide(engine::PrefsStore::Open(dir.Path()));  // the next run of the game
  EXPECT_TRUE(AssetUnlocker::CheckWorldUnlocked("Map_Garden"));
  EXPECT_TRUE(AssetUnlocker::CheckAnimalUnlocked("Game_Mode_2", "Map_Garden", "Bee"));
  EXPECT_FALSE(AssetUnlocker::CheckAnimalUnlocked("Game_Mode_0", "Map_Garden", "Bee"));
}

}  // namespace
