// The menus played by the real executable, headless: the main menu's switch to the map, and the
// in-game menu's pause, home and level through the curtain.
#include "tests/scenes/play_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using play_support::RunGame;
using play_support::Script;

class MenusPlay : public testing::TestWithParam<std::pair<const char*, const char*>> {
 protected:
  fs::path dir_ = fs::temp_directory_path() / ("pz-menus-" + std::to_string(::getpid()));
  void SetUp() override { fs::remove_all(dir_); }
  void TearDown() override { fs::remove_all(dir_); }
};

TEST_P(MenusPlay, ScriptPasses) {
  const auto [scene, script] = GetParam();
  std::string out;
  const std::string sceneArg = *scene ? std::string(" --scene ") + scene : std::string();
  EXPECT_EQ(RunGame("--headless" + sceneArg + " --data-dir " + (dir_ / "data").string() +
                        " --script " + Script(script),
                    out),
            0)
      << out;
}

// An empty scene starts where the game starts.
INSTANTIATE_TEST_SUITE_P(Scripts, MenusPlay,
                         testing::Values(std::pair{"", "menu_to_map.txt"},
                                         std::pair{"Game_Mode_0", "game_menu_home.txt"},
                                         std::pair{"Game_Mode_0", "game_menu_level.txt"}));

}  // namespace
