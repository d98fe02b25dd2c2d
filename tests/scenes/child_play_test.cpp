// A child's moments played by the real executable, headless: help when stuck, the cat's
// introduction cut short, the celebrations and the album. Each script starts from a data folder
// holding `prefs` (the progress the child has made so far).
#include "tests/common/case_name.h"
#include "tests/common/game_runner.h"
#include "tests/common/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using testing_support::RunGame;
using testing_support::Script;

struct Moment {
  const char* scene;
  const char* script;
  const char* prefs;  ///< the settings file's JSON object
};

class ChildPlay : public testing::TestWithParam<Moment> {
 protected:
  testing_support::TempDir dir_;
};

TEST_P(ChildPlay, ScriptPasses) {
  const Moment& m = GetParam();
  const std::filesystem::path data = dir_ / "data";
  std::filesystem::create_directories(data);
  std::ofstream(data / "prefs.json") << m.prefs;
  const auto run = RunGame(std::string("--headless --seed 7 --scene ") + m.scene + " --data-dir " +
                           data.string() + " --script " + Script(m.script));
  EXPECT_EQ(run.status, 0) << run.output;
}

constexpr const char* kFresh = "{}";
constexpr const char* kMode0Heard = R"({"DragAnimalTaskController-Map_Home": 1})";

INSTANTIATE_TEST_SUITE_P(Scripts, ChildPlay,
                         testing::Values(Moment{"Game_Mode_0", "mode0_cat_tap.txt", kFresh},
                                         Moment{"Game_Mode_0", "mode0_stuck.txt", kMode0Heard}),
                         [](const testing::TestParamInfo<Moment>& i) {
                           return testing_support::CaseName(i.param.script);
                         });

}  // namespace
