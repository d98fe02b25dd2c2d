/*
 * Runs a command through the shell and returns its exit status together with what it printed.
 */
#include "tests/common/game_runner.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

namespace testing_support {

GameRun RunGame(const std::string& args) {
  return RunCommand(std::string(PUZZLEZOO_BINARY) + " " + args);
}

GameRun RunCommand(const std::string& command) {
  const std::string cmd = command + " 2>&1";
  GameRun run;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return run;
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), p)) run.output += buf.data();
  const int raw = pclose(p);
  // A command ended by a signal gives -1, the same as one that could not be started.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

std::string Script(const char* name) {
  return (std::filesystem::path(PUZZLEZOO_TEST_DATA_DIR).parent_path() / "scripts" / name).string();
}

std::vector<std::string> LogTexts(const std::filesystem::path& tsv) {
  std::vector<std::string> texts;
  std::ifstream in(tsv);
  std::string line;
  while (std::getline(in, line)) texts.push_back(line.substr(line.rfind('\t') + 1));
  return texts;
}

}  // namespace testing_support
