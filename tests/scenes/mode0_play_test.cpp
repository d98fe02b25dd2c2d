// Mode 0 played end to end by the real executable, headless, through the automation driver.
#include "tests/common/game_runner.h"
#include "tests/common/temp_dir.h"
#include "tests/scenes/farm_log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using testing_support::ExpectedFarmLog;
using testing_support::FarmAnimals;
using testing_support::FarmLog;
using testing_support::RunGame;
using testing_support::Script;

// Runs the real game twice on one data folder and judges it by its exit status, its log and the
// preferences it leaves behind. Common() gives both runs the same scene, seed and folder, so the
// second starts from what the first saved.
class Mode0Play : public testing::Test {
 protected:
  testing_support::TempDir dir_;
  std::string Common() {
    return "--headless --scene Game_Mode_0 --seed 7 --data-dir " + (dir_ / "data").string();
  }
};

TEST_F(Mode0Play, TheWholeFarmWithOneWrongAndOneRightDropPerLevel) {
  const fs::path log = dir_ / "farm.tsv";
  const auto farm =
      RunGame(Common() + " --log " + log.string() + " --script " + Script("mode0_farm.txt"));
  // Fatal, because the log and preferences read below mean little after a failed run.
  ASSERT_EQ(farm.status, 0) << farm.output;

  EXPECT_EQ(FarmLog(log, "DragAnimalTask"), ExpectedFarmLog("DragAnimalTask"));

  std::ifstream prefsFile(dir_ / "data" / "prefs.json");
  const nlohmann::json prefs = nlohmann::json::parse(prefsFile);
  for (const std::string& a : FarmAnimals()) {
    // A missing key reads as 0, so an animal never recorded fails the comparison under its own
    // name and does not throw.
    EXPECT_EQ(prefs.value("animal_unlocked:Game_Mode_0_Map_Home_" + a, 0), 1) << a;
    EXPECT_FALSE(prefs.contains("animal_unlocked:Game_Mode_1_Map_Home_" + a)) << a;
  }
  EXPECT_EQ(prefs.value("DragAnimalTaskController-Map_Home", 0), 1);

  // The first-play flag survives the process: the next visit skips the cat's introduction.
  const auto second = RunGame(Common() + " --script " + Script("mode0_second_visit.txt"));
  EXPECT_EQ(second.status, 0) << second.output;
}

}  // namespace
