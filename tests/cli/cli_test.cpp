// The puzzlezoo executable as a user runs it: exit statuses, frame counts and the TSV log.
#include "tests/common/case_name.h"
#include "tests/common/game_runner.h"
#include "tests/common/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using testing_support::GameRun;
using testing_support::RunGame;

class Cli : public testing::Test {
 protected:
  testing_support::TempDir dir_;
  std::string DataDir() { return "--data-dir " + dir_.Path().string(); }
};

TEST_F(Cli, HeadlessSecondRunsSixtyFramesAndExitsZero) {
  const GameRun r = RunGame("--headless --seconds 1 " + DataDir());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("ran 60 frames"), std::string::npos) << r.output;
}

struct BadArgs {
  const char* args;
  const char* message;
};

class CliBadArgs : public Cli, public testing::WithParamInterface<BadArgs> {};

TEST_P(CliBadArgs, PrintOneErrorAndTheUsageAndExitTwo) {
  const GameRun r = RunGame(DataDir() + " " + GetParam().args);
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find(GetParam().message), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("usage: puzzlezoo"), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CliBadArgs,
    testing::Values(BadArgs{"--bogus", "unknown option '--bogus'"},
                    BadArgs{"--headless --scene Nowhere", "unknown scene 'Nowhere'"},
                    BadArgs{"--fps zero", "--fps needs"},
                    BadArgs{"--seconds -3", "--seconds needs"},
                    BadArgs{"--window 12by9", "--window needs"}, BadArgs{"--seed", "needs a value"},
                    BadArgs{"--renderer magic", "--renderer must be"}),
    [](const testing::TestParamInfo<BadArgs>& i) {
      return testing_support::CaseName(i.param.args);
    });

TEST_F(Cli, LogFileIsTabSeparatedWithFrameSecondsLevelText) {
  const auto log = dir_ / "run.tsv";
  const GameRun r = RunGame("--headless --seconds 0.5 --log " + log.string() + " " + DataDir());
  ASSERT_EQ(r.status, 0) << r.output;
  std::ifstream in(log);
  std::string line, last;
  int lines = 0;
  while (std::getline(in, line)) {
    ++lines;
    last = line;
  }
  ASSERT_GT(lines, 0);
  std::istringstream fields(last);
  std::string frame, seconds, level, text;
  std::getline(fields, frame, '\t');
  std::getline(fields, seconds, '\t');
  std::getline(fields, level, '\t');
  std::getline(fields, text);
  EXPECT_EQ(frame, "30");
  EXPECT_NEAR(std::stod(seconds), 0.5, 1e-6);
  EXPECT_EQ(level, "info");
  EXPECT_EQ(text, "puzzlezoo: ran 30 frames");
}

}  // namespace
