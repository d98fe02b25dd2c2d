// Command-line options of the puzzlezoo executable.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

/// The longest run --seconds asks for: a day.
inline constexpr double kMaxSeconds = 86400.0;

/// The largest side of the headless screen (a window may be up to 16384 a side).
inline constexpr int kMaxHeadlessSide = 4096;

struct Options {
  bool headless = false;
  int fps = 60;
  double seconds = -1.0;  ///< quit after this many unscaled seconds; negative: never
  std::string scene;      ///< first scene; empty: the game's own first scene
  unsigned long long seed = 0;
  bool seedGiven = false;
  std::string dataDir;
  std::string assetsDir;
  std::string logFile;
  std::string frameTimesFile;  ///< per-frame work times, for the window benchmarks
  std::string script;
  std::string screenshot;
  std::string audioOut;  ///< headless: write the sound to this WAV file
  bool verbose = false;  ///< every log line on the console, not only warnings and errors
  int windowWidth = 1280;
  int windowHeight = 720;
  bool windowGiven = false;  ///< --window was given (headless runs then use that screen size)
  bool fullscreen = false;
  std::string renderer = "auto";
  std::string language;  ///< --language: the code to speak; empty: the settings' or the system's
  bool help = false;
  bool version = false;
};

/// Parses argv. On a bad option or value returns nullopt and sets `error` to one line.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

/// The usage text printed by --help: every option, the scenes and the exit statuses.
std::string Usage();

/// The line printed by --version: "puzzlezoo 0.1.0".
std::string VersionText();

}  // namespace app
