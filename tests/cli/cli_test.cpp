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

// Exactly one line, ending in a newline.
bool IsOneLine(const std::string& text) {
  return !text.empty() && text.find('\n') == text.size() - 1;
}

TEST_P(CliBadArgs, PrintOneLineAndExitTwo) {
  const GameRun r = RunGame(DataDir() + " " + GetParam().args);
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find(GetParam().message), std::string::npos) << r.output;
  EXPECT_TRUE(IsOneLine(r.output)) << r.output;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CliBadArgs,
    testing::Values(BadArgs{"--bogus", "unknown option '--bogus'"},
                    BadArgs{"--headless --scene Nowhere", "unknown scene 'Nowhere'"},
                    BadArgs{"--fps zero", "--fps needs"},
                    BadArgs{"--seconds -3", "--seconds needs"},
                    // Numbers that would never end the run.
                    BadArgs{"--headless --seconds nan", "--seconds needs"},
                    BadArgs{"--headless --seconds inf", "--seconds needs"},
                    BadArgs{"--headless --seconds 1e308", "--seconds needs"},
                    BadArgs{"--headless --seconds 1e400", "--seconds needs"},
                    BadArgs{"--headless --seconds 0x10", "--seconds needs"},
                    BadArgs{"--headless --script /", "not a regular file"},
                    BadArgs{"--headless --script /dev/zero", "not a regular file"},
                    BadArgs{"--headless --script /nonexistent/s.txt", "cannot open the script"},
                    BadArgs{"--window 12by9", "--window needs"}, BadArgs{"--seed", "needs a value"},
                    BadArgs{"--renderer magic", "--renderer must be"}),
    [](const testing::TestParamInfo<BadArgs>& i) {
      return testing_support::CaseName(i.param.args);
    });

// A script saved with a byte-order mark runs; a bad line's control bytes are not echoed raw.
TEST_F(Cli, ScriptWithAByteOrderMarkRunsAndBadBytesAreNotEchoed) {
  const auto good = dir_ / "bom.txt";
  std::ofstream(good, std::ios::binary) << "\xEF\xBB\xBFwait-frames 2\nquit\n";
  const GameRun ok = RunGame("--headless " + DataDir() + " --script " + good.string());
  EXPECT_EQ(ok.status, 0) << ok.output;

  const auto bad = dir_ / "bad.txt";
  std::ofstream(bad, std::ios::binary) << "jump \x1b[2J\x07\n";
  const GameRun r = RunGame("--headless " + DataDir() + " --script " + bad.string());
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_TRUE(IsOneLine(r.output)) << r.output;
  EXPECT_EQ(r.output.find('\x1b'), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("unknown step 'jump'"), std::string::npos) << r.output;
}

// The whole int range compares, the largest value included.
TEST_F(Cli, ExpectPrefMatchesTheLargestInteger) {
  std::ofstream(dir_ / "prefs.json") << R"({"big": 2147483647, "small": -2147483648})";
  const auto script = dir_ / "pref.txt";
  std::ofstream(script) << "expect-pref big 2147483647\nexpect-pref small -2147483648\nquit\n";
  const GameRun r = RunGame("--headless " + DataDir() + " --script " + script.string());
  EXPECT_EQ(r.status, 0) << r.output;

  std::ofstream(script) << "expect-pref big 2147483648\nquit\n";
  EXPECT_EQ(RunGame("--headless " + DataDir() + " --script " + script.string()).status, 1);
}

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
