// The puzzlezoo executable as a user runs it: exit statuses, frame counts and the TSV log.
#include "tests/common/case_name.h"
#include "tests/common/game_runner.h"
#include "tests/common/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_support::GameRun;
using testing_support::RunGame;

class Cli : public testing::Test {
 protected:
  testing_support::TempDir dir_;
  // The path goes into the shell's command line unquoted, so it must hold no spaces or shell
  // characters.
  std::string DataDir() { return "--data-dir " + dir_.Path().string(); }
};

TEST_F(Cli, HeadlessSecondRunsSixtyFramesQuietlyAndExitsZero) {
  GameRun r = RunGame("--headless --seconds 1 " + DataDir());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, "") << "the console shows warnings and errors only";
  // The frame count is an info line, which the console leaves out unless --verbose is given. One
  // second at the default rate is 60 frames.
  r = RunGame("--headless --seconds 1 --verbose " + DataDir());
  EXPECT_NE(r.output.find("ran 60 frames"), std::string::npos) << r.output;
}

// Without a display a window would be drawn off screen, where nobody sees it.
TEST_F(Cli, VersionAndHelpSayWhatThisBuildIsAndTakes) {
  const GameRun version = RunGame("--version");
  EXPECT_EQ(version.status, 0);
  // Compared whole: GameRun holds standard output and standard error together, so a stray warning
  // would fail this too.
  EXPECT_EQ(version.output, std::string("puzzlezoo ") + PUZZLEZOO_VERSION + "\n");

  const GameRun help = RunGame("--help");
  EXPECT_EQ(help.status, 0);
  // The unknown-scene error sends the user here, so every scene is listed, with the default.
  for (const char* scene :
       {"Entry", "Main_Menu", "World_Map", "Game_Mode_0", "Game_Mode_1", "Game_Mode_2"}) {
    EXPECT_NE(help.output.find(scene), std::string::npos) << scene;
  }
  EXPECT_NE(help.output.find("(default Main_Menu)"), std::string::npos) << help.output;
  // The newline and the spaces tie each status to the start of its own help line; a bare digit
  // could match anywhere in the text.
  for (const char* status : {"\n  0 ", "\n  1 ", "\n  2 "}) {
    EXPECT_NE(help.output.find(status), std::string::npos) << help.output;
  }
}

// The game inherits this process's environment, so the variables are removed here before the run
// and put back after it. SDL_VIDEODRIVER goes too, because it could pick a driver that needs no
// display.
TEST_F(Cli, NoDisplayIsOneErrorLineAndStatusTwo) {
  std::map<std::string, std::string> saved;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    // The value is copied into a string at once, since getenv's pointer need not stay valid after
    // unsetenv.
    if (const char* v = std::getenv(name)) saved[name] = v;
    ::unsetenv(name);
  }
  const GameRun r = RunGame("--seconds 1 " + DataDir());
  // A variable that was not set before has no entry in the map and stays unset. This comes before
  // the checks, so later tests in this process find the environment as it was.
  for (const auto& [name, value] : saved) ::setenv(name.c_str(), value.c_str(), 1);
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
  EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
}

TEST_F(Cli, EachStartPlaysItsOwnGameUnlessSeeded) {
  // Runs zero seconds and reads the seed from the log file, as info lines do not reach the
  // console. The three runs reuse one file name and the first match is returned, so the test
  // counts on each run starting its log afresh.
  auto seedOf = [&](const std::string& extra) {
    const auto log = dir_ / "seed.tsv";
    const GameRun r =
        RunGame("--headless --seconds 0 --log " + log.string() + " " + extra + " " + DataDir());
    EXPECT_EQ(r.status, 0) << r.output;
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
      const auto at = line.find("random seed ");
      // "random seed " is 12 characters long, so the value starts at `at + 12` and ends at the
      // next space. In "random seed 42 x", `at` is 0, the space is at 14, and 14 - 0 - 12 = 2
      // characters give "42". With no space after it, the count is huge and substr stops at the
      // end of the line.
      if (at != std::string::npos) return line.substr(at + 12, line.find(' ', at + 12) - at - 12);
    }
    // No seed line was found. The caller checks for this word apart, so that a missing line is not
    // mistaken for a seed.
    return std::string("none");
  };
  const std::string first = seedOf(""), second = seedOf("");
  EXPECT_NE(first, "none");
  EXPECT_NE(first, second);
  EXPECT_EQ(seedOf("--seed 42"), "42");
}

// The recorded sound of a headless run: a 16-bit stereo 48 kHz file as long as the run, with the
// menu's music in it and no sample at full scale.
TEST_F(Cli, AudioOutWritesTheHeadlessRunsSound) {
  const auto wav = dir_ / "run.wav";
  const GameRun r = RunGame("--headless --seconds 2 --scene Main_Menu --audio-out " + wav.string() +
                            " " + DataDir());
  ASSERT_EQ(r.status, 0) << r.output;
  std::ifstream in(wav, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The reads below use fixed offsets up to byte 43, so a shorter file must stop the test here.
  ASSERT_GE(bytes.size(), 44u);
  // Copies the bytes instead of casting the pointer, which may not be aligned. WAV numbers are
  // little-endian, so the result is right on a little-endian machine.
  auto u32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
  // The format chunk must come first: offsets 24 (sample rate) and 40 (size of the data) hold only
  // for the plain 44-byte header.
  EXPECT_EQ(std::string(bytes.data() + 8, 8), "WAVEfmt ");
  EXPECT_EQ(u32(24), 48000u);
  EXPECT_EQ(u32(40), bytes.size() - 44);
  // A frame is two channels of 2 bytes. Two seconds are 96000 frames, or 384000 bytes after the
  // header.
  const std::size_t frames = (bytes.size() - 44) / 4;
  EXPECT_EQ(frames, 2u * 48000u);
  int peak = 0;
  for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
    std::int16_t s;
    std::memcpy(&s, bytes.data() + i, 2);
    // Widened to int, a sample of -32768 becomes 32768, so full scale on the negative side fails
    // the limit below as well.
    peak = std::max(peak, std::abs(static_cast<int>(s)));
  }
  EXPECT_GT(peak, 1000) << "the music is in it";
  EXPECT_LT(peak, 32767) << "nothing at full scale";
}

// `args` is shell text that may hold several words; `message` is a piece that must occur somewhere
// in the output.
struct BadArgs {
  const char* args;
  const char* message;
};

class CliBadArgs : public Cli, public testing::WithParamInterface<BadArgs> {};

// Exactly one line, ending in a newline.
bool IsOneLine(const std::string& text) {
  // The first newline must also be the last character. The test for empty text is needed: its
  // size() - 1 wraps round to npos, which is also what find returns when there is no newline, so
  // "" would pass.
  return !text.empty() && text.find('\n') == text.size() - 1;
}

TEST_P(CliBadArgs, PrintOneLineAndExitTwo) {
  // The data folder comes first for two reasons: a row ending in a bare option such as "--seed"
  // must have no word after it to take as its value, and a row's own --data-dir must come after
  // this one.
  const GameRun r = RunGame(DataDir() + " " + GetParam().args);
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find(GetParam().message), std::string::npos) << r.output;
  EXPECT_TRUE(IsOneLine(r.output)) << r.output;
}

// The quotes in the rows are for the shell: '' reaches the game as an empty argument, not as a
// missing one.
INSTANTIATE_TEST_SUITE_P(
    Table, CliBadArgs,
    testing::Values(
        BadArgs{"--bogus", "unknown option '--bogus'"},
        BadArgs{"--headless --scene Nowhere", "unknown scene 'Nowhere'"},
        BadArgs{"--fps zero", "--fps needs"}, BadArgs{"--seconds -3", "--seconds needs"},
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
        BadArgs{"--renderer magic", "--renderer must be"},
        // A language code becomes part of a path: nothing but a tag's characters.
        BadArgs{"--headless --language ../../etc", "--language needs"},
        BadArgs{"--headless --language de/x", "--language needs"},
        // An unset variable in a wrapper script: never the player's own folder.
        BadArgs{"--headless --seconds 0 --data-dir ''", "--data-dir needs a value, not an empty"},
        BadArgs{"--headless --seconds 0 --assets ''", "--assets needs a value, not an empty"},
        BadArgs{"--headless --seconds 0 --scene ''", "--scene needs a value, not an empty"},
        BadArgs{"--headless --seconds 0 --screenshot ''", "--screenshot needs a value"},
        BadArgs{"--headless --seconds 0 --audio-out ''", "--audio-out needs a value"},
        BadArgs{"--headless --seconds 0 --window 4097x64", "at most 4096x4096"},
        BadArgs{"--audio-out x.wav", "--audio-out needs --headless"}),
    [](const testing::TestParamInfo<BadArgs>& i) {
      // Punctuation is dropped from the name, and names within a suite must be unique, so two rows
      // may not differ in punctuation alone.
      return testing_support::CaseName(i.param.args);
    });

// A script saved with a byte-order mark runs; a bad line's control bytes are not echoed raw.
TEST_F(Cli, ScriptWithAByteOrderMarkRunsAndBadBytesAreNotEchoed) {
  const auto good = dir_ / "bom.txt";
  // The text can follow \xBF directly because 'w' is not a hexadecimal digit; a step starting with
  // a to f would be swallowed by the escape.
  std::ofstream(good, std::ios::binary) << "\xEF\xBB\xBFwait-frames 2\nquit\n";
  const GameRun ok = RunGame("--headless " + DataDir() + " --script " + good.string());
  EXPECT_EQ(ok.status, 0) << ok.output;

  const auto bad = dir_ / "bad.txt";
  // The step carries a terminal's clear-screen sequence and a bell, which would act on the
  // terminal if they were echoed as they are.
  std::ofstream(bad, std::ios::binary) << "jump \x1b[2J\x07\n";
  const GameRun r = RunGame("--headless " + DataDir() + " --script " + bad.string());
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_TRUE(IsOneLine(r.output)) << r.output;
  EXPECT_EQ(r.output.find('\x1b'), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("unknown step 'jump'"), std::string::npos) << r.output;
}

// A data folder that cannot be made (a plain file in its path): one error line, and play goes on.
TEST_F(Cli, AnUnusableDataFolderIsOneErrorLine) {
  std::ofstream(dir_ / "file") << "not a folder";
  // A path through a plain file cannot be created even by root, which a folder without write
  // permission would not guarantee.
  const GameRun r = RunGame("--headless --seconds 3 --scene Game_Mode_0 --data-dir " +
                            (dir_ / "file/puzzlezoo").string());
  EXPECT_EQ(r.status, 0) << r.output;
  std::istringstream lines(r.output);
  int errors = 0;
  // rfind with position 0 tests for a prefix, and the comparison adds 0 or 1.
  for (std::string line; std::getline(lines, line);) errors += line.rfind("[error]", 0) == 0;
  EXPECT_EQ(errors, 1) << r.output;
}

// The whole int range compares, the largest value included.
TEST_F(Cli, ExpectPrefMatchesTheLargestInteger) {
  std::ofstream(dir_ / "prefs.json") << R"({"big": 2147483647, "small": -2147483648})";
  const auto script = dir_ / "pref.txt";
  std::ofstream(script) << "expect-pref big 2147483647\nexpect-pref small -2147483648\nquit\n";
  const GameRun r = RunGame("--headless " + DataDir() + " --script " + script.string());
  EXPECT_EQ(r.status, 0) << r.output;

  // Opening the stream again empties the script first. The number is one above the largest int:
  // clamped, it would equal the stored value and the run would exit 0. Status 1 is a failed
  // expectation, unlike the 2 of a script that cannot be read.
  std::ofstream(script) << "expect-pref big 2147483648\nquit\n";
  EXPECT_EQ(RunGame("--headless " + DataDir() + " --script " + script.string()).status, 1);
}

// Settings are written off the main thread; quitting in the frame after a save still leaves it
// on disk.
TEST_F(Cli, ASettingSavedJustBeforeQuittingIsOnDisk) {
  const auto script = dir_ / "mute.txt";
  std::ofstream(script) << "wait-frames 30\ntap Canvas/PlayArea/SoundToggle\n"
                           "expect-pref MUTE_KEY 1\nquit\n";
  const GameRun r =
      RunGame("--headless --scene Game_Mode_0 " + DataDir() + " --script " + script.string());
  ASSERT_EQ(r.status, 0) << r.output;
  // The script's expect-pref sees the running game's value; reading the file after the exit shows
  // that it was written.
  std::ifstream in(dir_ / "prefs.json");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\"MUTE_KEY\": 1"), std::string::npos) << text;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "prefs.json.tmp"));
}

TEST_F(Cli, LogFileIsTabSeparatedWithFrameSecondsLevelText) {
  const auto log = dir_ / "run.tsv";
  const GameRun r = RunGame("--headless --seconds 0.5 --log " + log.string() + " " + DataDir());
  ASSERT_EQ(r.status, 0) << r.output;
  std::ifstream in(log);
  std::string line, last;
  int lines = 0;
  // Keeps the last line, which is the summary written at the end: 0.5 seconds at 60 frames a
  // second are 30 frames.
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
  // Without a tab as delimiter this takes the rest of the line, so a tab within the text would
  // show up in the comparison.
  std::getline(fields, text);
  EXPECT_EQ(frame, "30");
  EXPECT_NEAR(std::stod(seconds), 0.5, 1e-6);
  EXPECT_EQ(level, "info");
  EXPECT_EQ(text, "puzzlezoo: ran 30 frames");
}

}  // namespace
