// Every mode played without a single drag by the real executable, headless: one level by taps,
// one by keys and one with a single switch (Space only, the focus stepping by itself at the
// grown-up's step time). The scripts check the right drop, the unlock key and the next button.
#include "tests/common/case_name.h"
#include "tests/common/game_runner.h"
#include "tests/common/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using testing_support::RunGame;
using testing_support::Script;

struct Way {
  const char* scene;
  const char* script;
  int switchStepMs;  ///< 0: no one-switch mode
};

class PlayWithoutDrags : public testing::TestWithParam<Way> {
 protected:
  testing_support::TempDir dir_;
};

TEST_P(PlayWithoutDrags, OneLevelIsFinished) {
  const Way& w = GetParam();
  const fs::path data = dir_ / "data";
  fs::create_directories(data);
  if (w.switchStepMs > 0)
    std::ofstream(data / "prefs.json") << "{\"SwitchStepMs\": " << w.switchStepMs << "}";
  const auto run = RunGame(std::string("--headless --seed 5 --scene ") + w.scene + " --data-dir " +
                           data.string() + " --script " + Script(w.script));
  EXPECT_EQ(run.status, 0) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Ways, PlayWithoutDrags,
                         testing::Values(Way{"Game_Mode_0", "mode0_taps.txt", 0},
                                         Way{"Game_Mode_0", "mode0_keys.txt", 0},
                                         Way{"Game_Mode_0", "mode0_switch.txt", 700},
                                         Way{"Game_Mode_1", "mode1_taps.txt", 0},
                                         Way{"Game_Mode_1", "mode1_keys.txt", 0},
                                         Way{"Game_Mode_1", "mode1_switch.txt", 600},
                                         Way{"Game_Mode_2", "mode2_taps.txt", 0},
                                         Way{"Game_Mode_2", "mode2_keys.txt", 0},
                                         Way{"Game_Mode_2", "mode2_switch.txt", 600}),
                         [](const testing::TestParamInfo<Way>& i) {
                           return testing_support::CaseName(i.param.script);
                         });

}  // namespace
