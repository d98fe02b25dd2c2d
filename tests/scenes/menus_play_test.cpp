// The menus played by the real executable, headless: the main menu's switch to the map, and the
// in-game menu's pause, home and level through the curtain.
#include "tests/common/case_name.h"
#include "tests/common/game_runner.h"
#include "tests/common/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using testing_support::RunGame;
using testing_support::Script;

class MenusPlay : public testing::TestWithParam<std::pair<const char*, const char*>> {
 protected:
  testing_support::TempDir dir_;
};

TEST_P(MenusPlay, ScriptPasses) {
  const auto [scene, script] = GetParam();
  const std::string sceneArg = *scene ? std::string(" --scene ") + scene : std::string();
  const auto run = RunGame("--headless" + sceneArg + " --data-dir " + (dir_ / "data").string() +
                           " --script " + Script(script));
  EXPECT_EQ(run.status, 0) << run.output;
}

// An empty scene starts where the game starts.
INSTANTIATE_TEST_SUITE_P(Scripts, MenusPlay,
                         testing::Values(std::pair{"", "menu_to_map.txt"},
                                         std::pair{"", "keys_menu_to_level.txt"},
                                         std::pair{"Game_Mode_0", "game_menu_home.txt"},
                                         std::pair{"Game_Mode_0", "game_menu_level.txt"}),
                         [](const testing::TestParamInfo<std::pair<const char*, const char*>>& i) {
                           return testing_support::CaseName(i.param.second);
                         });

}  // namespace
