// What the child has found, from the stored progress: the locations in map order, an animal
// found in any mode, a mode finished only when every animal of every location is.
#include "game/content/found_animals.h"

#include "tests/common/temp_dir.h"
#include "tests/game/content/content_fixture.h"

#include "engine/store/prefs_store.h"

#include "game/content/asset_unlocker.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using game::AssetUnlocker;
using game::FoundAnimals;

class FoundAnimalsTest : public testing_support::ContentTest {
 protected:
  /// Every animal of every location completed in `mode`.
  void FinishAll(const std::string& mode) {
    // Goes through the real unlocking with the ids from the loaded content, so the helper keeps
    // fitting when animals or locations are added to the test data.
    for (const auto& location : FoundAnimals::Locations())
      for (const auto& animal : location->Animals())
        AssetUnlocker::UnlockAnimal(mode, location->MapId(), animal->AnimalId());
  }
  static std::vector<std::string> Ids(const std::vector<game::WorldMapConfigPtr>& locations) {
    std::vector<std::string> ids;
    for (const auto& l : locations) ids.push_back(l->MapId());
    return ids;
  }
};

TEST_F(FoundAnimalsTest, LocationsFollowTheChainFromTheFirstOne) {
  EXPECT_EQ(Ids(FoundAnimals::Locations()), (std::vector<std::string>{"Map_Home", "Map_Garden"}));
}

// Home leads to Loop and Loop back to Home. Following the links without remembering the visited
// locations would never end; the result must hold each of the two once.
TEST_F(FoundAnimalsTest, AChainThatComesBackEndsBeforeItRepeats) {
  testing_support::TempDir root;
  // An ofstream does not create folders, so this one must exist before the two files are written.
  std::filesystem::create_directories(root / "WorldMap");
  std::ofstream(root / "WorldMap/Map_Home.json")
      << R"({"animals": [], "nextLevelMapId": "Map_Loop"})";
  std::ofstream(root / "WorldMap/Map_Loop.json")
      << R"({"animals": [], "nextLevelMapId": "Map_Home"})";
  // Comes after the writing: both files are closed at the end of their statements and so are
  // complete when the new store reads them.
  UseContentRoot(root.Path());
  EXPECT_EQ(Ids(FoundAnimals::Locations()), (std::vector<std::string>{"Map_Home", "Map_Loop"}));
}

TEST_F(FoundAnimalsTest, AnAnimalIsFoundInAnyModeButOnlyInItsOwnLocation) {
  EXPECT_FALSE(FoundAnimals::Found("Map_Home", "Cow"));
  AssetUnlocker::UnlockAnimal("Game_Mode_2", "Map_Home", "Cow");
  EXPECT_TRUE(FoundAnimals::Found("Map_Home", "Cow"));
  EXPECT_FALSE(FoundAnimals::Found("Map_Garden", "Cow")) << "the garden's cow is its own sticker";
  EXPECT_FALSE(FoundAnimals::Found("Map_Home", "Pig"));
}

TEST_F(FoundAnimalsTest, AModeIsFinishedWhenEveryAnimalIsAndStartingOverUndoesIt) {
  EXPECT_FALSE(FoundAnimals::ModeFinished("Game_Mode_1"));
  FinishAll("Game_Mode_1");
  EXPECT_TRUE(FoundAnimals::ModeFinished("Game_Mode_1"));
  EXPECT_FALSE(FoundAnimals::ModeFinished("Game_Mode_0")) << "each mode on its own";
  // Takes away a single flag out of all that FinishAll set. The mode must turn unfinished again,
  // so the answer has to follow the stored flags and not an earlier result.
  engine::Prefs().Remove(
      AssetUnlocker::GetWorldAnimalUnlockKey("Game_Mode_1", "Map_Garden", "Bee"));
  EXPECT_FALSE(FoundAnimals::ModeFinished("Game_Mode_1")) << "one animal missing";
}

// With no locations there is no animal missing, so a plain "none is missing" check would call the
// mode finished. The rule is that empty content finishes nothing.
TEST_F(FoundAnimalsTest, WithoutLocationsNoModeIsFinished) {
  testing_support::TempDir root;
  UseContentRoot(root.Path());
  EXPECT_TRUE(FoundAnimals::Locations().empty());
  EXPECT_FALSE(FoundAnimals::ModeFinished("Game_Mode_0"));
}

}  // namespace
