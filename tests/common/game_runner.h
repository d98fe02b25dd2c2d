// Runs the puzzlezoo executable of this build as a user would, for tests of the whole game.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct GameRun {
  int status = -1;     ///< exit status; -1 when it did not exit normally
  std::string output;  ///< standard output and standard error together
};

/// Runs the game with `args` (a command line of test-chosen words, split by the shell).
GameRun RunGame(const std::string& args);

/// Runs a shell command of test-chosen words (another program, or the game from elsewhere).
GameRun RunCommand(const std::string& command);

/// The path of the game's script tests/scripts/`name`.
std::string Script(const char* name);

/// The texts of a TSV log's lines (`--log FILE`), in order.
std::vector<std::string> LogTexts(const std::filesystem::path& tsv);

}  // namespace testing_support
