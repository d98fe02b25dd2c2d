// One seed, the same boards: the deal of mode 0's first two levels, reached from the main menu,
// does not depend on the frame rate or on how long the child waits on the way (a window's frames
// and a child's pace vary from run to run; headless --fps stands in for them).
#include "tests/common/game_runner.h"
#include "tests/common/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using testing_support::RunGame;

constexpr const char* kCards = "Canvas/PlayArea/BoardBackgrounds/DragBoard/Cards/AnimalCard";

/// Main menu -> mode 0 -> the farm's first animal; the board of two levels dumped to deal1.txt and
/// deal2.txt. The waits on the main menu and the map are where a child takes their time.
std::string DealScript(const fs::path& out, double menuWait, double mapWait) {
  const std::string cards = kCards;
  const std::string target = "Canvas/PlayArea/BoardBackgrounds/DropBoard/Targets/AnimalTarget[0]";
  std::ostringstream s;
  s << "wait-until-active Canvas/Area/Mode0Button 5\n"
    << "wait " << menuWait << "\n"
    << "tap Canvas/Area/Mode0Button\n"
    << "wait-until-active MapCanvas/Map/Locations/Map_Home 5\n"
    << "wait " << mapWait << "\n"
    << "tap MapCanvas/Map/Locations/Map_Home\n"
    << "wait 0.3\n"
    << "tap PanelCanvas/Panel/Box/Scroll/Content/AnimalPreviewGroup[0]/AnimalPreview[0]\n";
  for (int level = 1; level <= 2; ++level) {
    s << "wait-until-active " << cards << "[3] 40\n"
      << "wait 1.6\n"
      << "dump-tree \"" << (out / ("deal" + std::to_string(level) + ".txt")).string() << "\"\n"
      << "drag " << cards << "[0] to " << target << "\n"
      << "wait 7\n"
      << "tap Canvas/PlayArea/NextButton\n"
      << "wait-until-log \"DragAnimalTask OnCompleted\" 5\n";
  }
  s << "quit\n";
  return s.str();
}

/// The cards of both levels' dumps: path, slot rectangle and picture rectangle (the picture's
/// shape tells the animals apart).
std::string Deal(const fs::path& dir) {
  std::string out;
  for (const char* file : {"deal1.txt", "deal2.txt"}) {
    std::ifstream in(dir / file);
    EXPECT_TRUE(in) << (dir / file);
    for (std::string line; std::getline(in, line);)
      if (line.starts_with(kCards)) out += line + "\n";
  }
  return out;
}

class SeedTest : public testing::Test {
 protected:
  /// Plays DealScript with these settings in a folder of its own and returns its deal.
  std::string Play(unsigned seed, int fps, double menuWait, double mapWait) {
    const fs::path run = dir_ / ("run" + std::to_string(++runs_));
    fs::create_directories(run);
    std::ofstream(run / "deal.txt") << DealScript(run, menuWait, mapWait);
    const auto r = RunGame("--headless --scene Main_Menu --seed " + std::to_string(seed) +
                           " --fps " + std::to_string(fps) + " --data-dir " +
                           (run / "data").string() + " --script " + (run / "deal.txt").string());
    EXPECT_EQ(r.status, 0) << r.output;
    return Deal(run);
  }
  testing_support::TempDir dir_;
  int runs_ = 0;
};

TEST_F(SeedTest, OneSeedDealsTheSameBoardsWhateverTheFrameRateAndTheChildsPace) {
  const std::string first = Play(5, 60, 0.5, 0.2);
  ASSERT_NE(first.find("AnimalCard"), std::string::npos) << "no cards were dumped";
  EXPECT_EQ(Play(5, 23, 3.7, 1.9), first);
  EXPECT_EQ(Play(5, 144, 9.1, 0.7), first);
  // And the seed is what deals them: another one deals other boards.
  EXPECT_NE(Play(6, 60, 0.5, 0.2), first);
}

}  // namespace
