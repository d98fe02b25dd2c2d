// The assembly modes played end to end by the real executable, headless, through the automation
// driver: a whole location, one wrong drop and every right drop per level.
#include "tests/common/game_runner.h"
#include "tests/common/temp_dir.h"
#include "tests/scenes/farm_log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::ExpectedFarmLog;
using testing_support::FarmAnimals;
using testing_support::FarmLog;
using testing_support::RunGame;
using testing_support::Script;

struct PartMode {
  std::string scene;       ///< "Game_Mode_1"
  std::string task;        ///< the task's name in the log
  std::string controller;  ///< the board controller's class, the first-play key's prefix
  std::string script;
  std::string otherScene;  ///< the other assembly mode, whose keys must not change
};

std::ostream& operator<<(std::ostream& o, const PartMode& m) { return o << m.scene; }

class PartModePlay : public testing::TestWithParam<PartMode> {
 protected:
  testing_support::TempDir dir_;
};

TEST_P(PartModePlay, TheWholeFarmWithOneWrongDropAndEveryRightDropPerLevel) {
  const PartMode& m = GetParam();
  fs::create_directories(dir_ / "data");
  // A key of the other assembly mode, set before: playing this mode leaves it as it is.
  std::ofstream(dir_ / "data" / "prefs.json")
      << nlohmann::json{{"animal_unlocked:" + m.otherScene + "_Map_Home_Pig", 7}}.dump();
  const fs::path log = dir_ / "farm.tsv";
  const auto farm = RunGame("--headless --scene " + m.scene + " --seed 11 --data-dir " +
                            (dir_ / "data").string() + " --log " + log.string() + " --script " +
                            Script(m.script.c_str()));
  ASSERT_EQ(farm.status, 0) << farm.output;

  EXPECT_EQ(FarmLog(log, m.task), ExpectedFarmLog(m.task));

  std::ifstream prefsFile(dir_ / "data" / "prefs.json");
  const nlohmann::json prefs = nlohmann::json::parse(prefsFile);
  for (const std::string& a : FarmAnimals()) {
    EXPECT_EQ(prefs.value("animal_unlocked:" + m.scene + "_Map_Home_" + a, 0), 1) << a;
    EXPECT_FALSE(prefs.contains("animal_unlocked:Game_Mode_0_Map_Home_" + a)) << a;
  }
  EXPECT_EQ(prefs.value("animal_unlocked:" + m.otherScene + "_Map_Home_Pig", 0), 7);
  EXPECT_FALSE(prefs.contains("animal_unlocked:" + m.otherScene + "_Map_Home_Cow"));
  EXPECT_EQ(prefs.value(m.controller + "-Map_Home", 0), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PartModePlay,
    testing::Values(PartMode{"Game_Mode_1", "DragAnimalPartTask", "DragAnimalPartTaskController",
                             "mode1_farm.txt", "Game_Mode_2"},
                    PartMode{"Game_Mode_2", "DragAnimalPartColorTask",
                             "DragAnimalPartColorTaskController", "mode2_farm.txt", "Game_Mode_1"}),
    [](const testing::TestParamInfo<PartMode>& p) { return p.param.scene; });

}  // namespace
