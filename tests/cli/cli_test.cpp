// The puzzlezoo executable as a user runs it: exit statuses, frame counts and the TSV log.
#include "tests/common/case_name.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Result {
  int status = -1;
  std::string out;
};

Result RunGame(const std::string& args) {
  const std::string cmd = std::string(PUZZLEZOO_BINARY) + " " + args + " 2>&1";
  Result r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), p)) r.out += buf.data();
  const int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

class Cli : public testing::Test {
 protected:
  std::filesystem::path dir_ = std::filesystem::temp_directory_path() /
                               ("pz-cli-" + std::to_string(::getpid()) + "-" +
                                testing::UnitTest::GetInstance()->current_test_info()->name());
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string DataDir() { return "--data-dir " + dir_.string(); }
};

TEST_F(Cli, HeadlessSecondRunsSixtyFramesAndExitsZero) {
  const Result r = RunGame("--headless --seconds 1 " + DataDir());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("ran 60 frames"), std::string::npos) << r.out;
}

struct BadArgs {
  const char* args;
  const char* message;
};

class CliBadArgs : public Cli, public testing::WithParamInterface<BadArgs> {};

TEST_P(CliBadArgs, PrintOneErrorAndTheUsageAndExitTwo) {
  const Result r = RunGame(DataDir() + " " + GetParam().args);
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find(GetParam().message), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("usage: puzzlezoo"), std::string::npos) << r.out;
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
  std::filesystem::create_directories(dir_);
  const auto log = dir_ / "run.tsv";
  const Result r = RunGame("--headless --seconds 0.5 --log " + log.string() + " " + DataDir());
  ASSERT_EQ(r.status, 0) << r.out;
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
