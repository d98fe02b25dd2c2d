// Runs the real executable for the scene tests and finds the game's scripts.
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace play_support {

/// Runs the game with `args`, collecting standard output and error; the exit status, -1 when it
/// did not exit normally.
inline int RunGame(const std::string& args, std::string& output) {
  const std::string cmd = std::string(PUZZLEZOO_BINARY) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), p)) output += buf.data();
  const int raw = pclose(p);
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

/// The path of tests/scripts/`name`.
inline std::string Script(const char* name) {
  return (std::filesystem::path(PUZZLEZOO_TEST_DATA_DIR).parent_path() / "scripts" / name).string();
}

}  // namespace play_support
