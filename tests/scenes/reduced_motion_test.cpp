// Reduced motion seen from outside, as a script sees it in dump-tree: in mode 1 the animal does
// not shake before it falls apart, and when it is finished the rays stand still and no white
// flash shows; the level's timings stay the same. The same run without it shows all three, so the
// check can fail.
#include "tests/common/game_runner.h"
#include "tests/common/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using testing_support::RunGame;

constexpr const char* kBoard = "Canvas/PlayArea/BoardBackgrounds";
constexpr int kShakeDumps = 5;
constexpr int kDoneDumps = 3;

/// The state and the screen rectangle of `path` in a dump-tree file, tab-joined.
std::string Line(const fs::path& dump, const std::string& path) {
  std::ifstream in(dump);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string p, state, components, rect;
    std::getline(fields, p, '\t');
    std::getline(fields, state, '\t');
    std::getline(fields, components, '\t');
    std::getline(fields, rect, '\t');
    if (p == path) return state + "\t" + rect;
  }
  return "missing";
}

struct Seen {
  std::set<std::string> animal;  ///< the animal's root during the shake's time
  std::set<std::string> rays;    ///< the finished animal's rays
  std::set<std::string> flash;   ///< the flash's state and rectangle
  int status = -1;
  std::string output;
};

Seen Play(const fs::path& dir, bool reduced) {
  const fs::path data = dir / (reduced ? "reduced" : "full");
  fs::create_directories(data);
  std::ofstream(data / "prefs.json") << "{\"ReducedMotion\": " << (reduced ? 1 : 0)
                                     << ", \"DragAnimalPartTaskController-Map_Home\": 1}";
  std::ostringstream script;
  script << "wait-until-log \"DragAnimalPartTask Logic\" 10\nwait 4.2\n";
  for (int i = 0; i < kShakeDumps; ++i)
    script << "dump-tree " << (data / ("shake" + std::to_string(i))).string() << "\nwait 0.4\n";
  for (int k = 0; k < 5; ++k) {
    const std::string piece = std::string(kBoard) + "/Pieces/AnimalPart[" + std::to_string(k) + "]";
    script << "wait-until-active " << piece << " 10\nwait 0.6\ntap " << piece << "\ntap " << kBoard
           << "/DropBoard/Animal/Places/AnimalPartPlace[" << k << "]/Picture\n";
  }
  script << "wait 0.2\n";
  for (int i = 0; i < kDoneDumps; ++i)
    script << "dump-tree " << (data / ("done" + std::to_string(i))).string() << "\nwait 0.3\n";
  script << "quit\n";
  std::ofstream(data / "script.txt") << script.str();
  const auto run = RunGame("--headless --seed 4 --scene Game_Mode_1 --data-dir " + data.string() +
                           " --script " + (data / "script.txt").string());
  Seen seen;
  seen.status = run.status;
  seen.output = run.output;
  for (int i = 0; i < kShakeDumps; ++i)
    seen.animal.insert(
        Line(data / ("shake" + std::to_string(i)), std::string(kBoard) + "/DropBoard/Animal"));
  for (int i = 0; i < kDoneDumps; ++i) {
    const fs::path dump = data / ("done" + std::to_string(i));
    seen.rays.insert(Line(dump, std::string(kBoard) + "/DropBoard/LightEffect"));
    seen.flash.insert(Line(dump, "FrontCanvas/Flash"));
  }
  return seen;
}

TEST(ReducedMotion, NoShakeNoSpinNoFlashWhileTheLevelPlaysAsBefore) {
  testing_support::TempDir dir;
  const Seen full = Play(dir.Path(), false);
  ASSERT_EQ(full.status, 0) << full.output;
  EXPECT_GT(full.animal.size(), 1u) << "without it the animal shakes";
  EXPECT_GT(full.rays.size(), 1u) << "without it the rays turn";
  EXPECT_TRUE(full.flash.count("active\t0.0 0.0 1920.0 1080.0")) << "without it the screen flashes";

  const Seen reduced = Play(dir.Path(), true);
  ASSERT_EQ(reduced.status, 0) << reduced.output << "the level plays with the same timings";
  EXPECT_EQ(reduced.animal.size(), 1u);
  EXPECT_EQ(reduced.rays.size(), 1u);
  EXPECT_EQ(reduced.rays.begin()->rfind("active", 0), 0u) << *reduced.rays.begin();
  ASSERT_EQ(reduced.flash.size(), 1u);
  EXPECT_EQ(reduced.flash.begin()->rfind("inactive", 0), 0u) << *reduced.flash.begin();
}

}  // namespace
