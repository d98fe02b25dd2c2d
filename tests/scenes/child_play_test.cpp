// A child's moments played by the real executable, headless: help when stuck, the cat's
// introduction cut short, the celebrations and the album.
#include "tests/common/case_name.h"
#include "tests/common/game_runner.h"
#include "tests/common/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using testing_support::RunGame;
using testing_support::Script;

class ChildPlay : public testing::TestWithParam<std::pair<const char*, const char*>> {
 protected:
  testing_support::TempDir dir_;
};

TEST_P(ChildPlay, ScriptPasses) {
  const auto [scene, script] = GetParam();
  const auto run = RunGame(std::string("--headless --seed 7 --scene ") + scene + " --data-dir " +
                           (dir_ / "data").string() + " --script " + Script(script));
  EXPECT_EQ(run.status, 0) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ChildPlay,
                         testing::Values(std::pair{"Game_Mode_0", "mode0_cat_tap.txt"}),
                         [](const testing::TestParamInfo<std::pair<const char*, const char*>>& i) {
                           return testing_support::CaseName(i.param.second);
                         });

}  // namespace
