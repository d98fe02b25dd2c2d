// The whole game loop in mode 0, played by the real executable on content trimmed to two animals
// per location (made here from the shipped content), then a second run on the same data folder.
#include "tests/common/game_runner.h"
#include "tests/common/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using testing_support::RunGame;
using testing_support::Script;

/// A content root that shares everything with the shipped one but lists only the first two
/// animals of every location.
void MakeTrimmedContent(const fs::path& root) {
  const fs::path shipped = PUZZLEZOO_ASSETS_DIR;
  fs::create_directories(root / "WorldMap");
  for (const auto& entry : fs::directory_iterator(shipped)) {
    if (entry.path().filename() != "WorldMap")
      fs::create_directory_symlink(entry.path(), root / entry.path().filename());
  }
  for (const auto& entry : fs::directory_iterator(shipped / "WorldMap")) {
    const fs::path to = root / "WorldMap" / entry.path().filename();
    if (entry.path().extension() != ".json") {
      fs::create_symlink(entry.path(), to);
      continue;
    }
    std::ifstream in(entry.path());
    nlohmann::json location = nlohmann::json::parse(in);
    auto& animals = location["animals"];
    if (animals.size() > 2) animals.erase(animals.begin() + 2, animals.end());
    std::ofstream(to) << location.dump(1);
  }
}

TEST(LoopPlay, EveryLocationInModeZeroThenASecondRunShowsTheProgress) {
  testing_support::TempDir dir;
  MakeTrimmedContent(dir / "assets");
  const std::string common = "--headless --seed 3 --data-dir " + (dir / "data").string() +
                             " --assets " + (dir / "assets").string() + " --script ";
  const auto loop = RunGame(common + Script("loop_mode0_trimmed.txt"));
  EXPECT_EQ(loop.status, 0) << loop.output;
  const auto second = RunGame(common + Script("loop_mode0_second_run.txt"));
  EXPECT_EQ(second.status, 0) << second.output;
}

}  // namespace
