/*
 * Turns the command line into an Options value and supplies the help and version texts.
 * ParseOptions walks the arguments once from left to right and checks numbers and fixed choices as
 * it reads them; rules that join two options wait until the walk is over, so their order on the
 * line does not matter. Usage lists the scenes the game registers, but a scene name is not
 * compared with that list here: an unknown one only shows when the game boots.
 */
#include "options.h"

#include "engine/core/scene_manager.h"

#include "game/scenes/scenes.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace app {
namespace {

// Succeeds only if from_chars uses up the whole text: "60fps" stops at the f, "+60" does not start
// a number, and a value too big for T is an error. The range is the caller's to check, and out may
// change even on failure, as "60fps" stores 60 before the end test fails.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end;
}

// A finite decimal number, all of the text ("nan", "inf" and numbers beyond a double are not).
bool ParseDouble(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  // from_chars takes exponents, so "1e3" is 1000, and it also reads "inf" without an error, which
  // is why isfinite is tested too.
  return !text.empty() && ec == std::errc() && p == end && std::isfinite(out);
}

// The scenes --scene takes, from the game's own list: "Entry, Game_Mode_0, ...".
std::string SceneNames() {
  engine::SceneManager scenes;
  game::scenes::RegisterAll(scenes);
  std::string out;
  for (const std::string& name : scenes.RegisteredNames()) out += (out.empty() ? "" : ", ") + name;
  return out;
}

}  // namespace

std::string VersionText() { return std::string("puzzlezoo ") + PUZZLEZOO_VERSION + "\n"; }

// The option lines and the exit status lines are also the manual page's (cmake/man_page.cmake
// turns this text into its OPTIONS and EXIT STATUS): an option line starts with two blanks and
// the option, its text starts at column 24, and a longer text goes on in lines that start there.
std::string Usage() {
  // The numbers in this text are typed by hand: a changed default in Options, or a changed
  // kMaxHeadlessSide, has to be changed here too. The first scene and the list of names come from
  // the game and follow by themselves.
  return "usage: puzzlezoo [options]\n"
         "  --headless            no window and no audio device; fixed step, as fast as possible\n"
         "  --fps N               frames per second of the fixed step (default 60)\n"
         "  --seconds S           quit after S seconds of unscaled time\n"
         "  --scene NAME          first scene (default " +
         std::string(game::scenes::kFirstScene) + "), one of:\n                        " +
         SceneNames() +
         "\n"
         "  --seed N              seed of the random generators: the same seed deals the same\n"
         "                        boards (default: a new seed from the clock at every start)\n"
         "  --data-dir DIR        settings, progress and analytics (default: the user data dir)\n"
         "  --assets DIR          content root (default: found beside the executable)\n"
         "  --log FILE            also write the log as TSV: frame, seconds, level, text\n"
         "  --verbose             every log line on the console (default: warnings, errors)\n"
         "  --frame-times FILE    write each frame's work time as TSV: frame, seconds, ms, scene,\n"
         "                        curtain\n"
         "  --script FILE         run an automation script (see docs/automation.md)\n"
         "  --screenshot FILE     save a PNG of the last frame before exit\n"
         "  --audio-out FILE      with --headless: write the sound to a WAV file\n"
         "  --window WxH          window size (default 1280x720); headless: the screen size "
         "(default 1920x1080,\n"
         "                        at most 4096x4096)\n"
         "  --fullscreen          fullscreen window\n"
         "  --renderer KIND       software, accelerated or auto (default auto)\n"
         "  --language CODE       speak this language, such as de or fr (default: the system's)\n"
         "  --version             the version\n"
         "  --help                this text\n"
         "\n"
         "exit status:\n"
         "  0                     the run ended (a script's steps all passed)\n"
         "  1                     a step of the script failed, or the window, the sound file or\n"
         "                        the screenshot could not be made\n"
         "  2                     a bad option or value, an unknown scene, no content folder, a\n"
         "                        script that cannot be read, or a window without a display\n";
}

// Repeated options are allowed and the last one wins: "--fps 30 --fps 50" gives 50. The first
// error ends the parse, so the half-filled o is dropped.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the value and moves i past it, so the loop does not read it as an
    // option. It is taken whatever it looks like: "--log --verbose" logs to a file named --verbose
    // and leaves verbose off.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = "option " + a + " needs a value";
        return false;
      }
      // An empty value is a bad value, never "not given": a wrapper script's unset variable
      // must not quietly fall back to the player's own data folder.
      if (args[i + 1].empty()) {
        error = "option " + a + " needs a value, not an empty one";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--fps") {
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, o.fps) || o.fps <= 0 || o.fps > 1000) {
        error = "--fps needs a whole number from 1 to 1000, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--seconds") {
      if (!value(v)) return std::nullopt;
      // Zero is a valid limit, but a negative number is refused, as negative seconds in Options
      // mean no limit.
      if (!ParseDouble(v, o.seconds) || o.seconds < 0 || o.seconds > kMaxSeconds) {
        error = "--seconds needs a number of seconds from 0 to " +
                std::to_string(static_cast<long>(kMaxSeconds)) + ", not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, o.seed)) {
        error = "--seed needs a whole number >= 0, not '" + v + "'";
        return std::nullopt;
      }
      // Zero is a seed like any other, so a flag, not the value, tells main whether to ask the
      // clock.
      o.seedGiven = true;
    } else if (a == "--window") {
      if (!value(v)) return std::nullopt;
      const auto x = v.find('x');
      // Splits at the first x: "800x600" gives 800 and 600, while "800x600x2" leaves "600x2",
      // which is no number. The npos test must come first, since npos + 1 wraps to 0 and the
      // height would be read from the whole text.
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), o.windowWidth) ||
          !ParseNumber(v.substr(x + 1), o.windowHeight) || o.windowWidth < 64 ||
          o.windowHeight < 64 || o.windowWidth > 16384 || o.windowHeight > 16384) {
        error = "--window needs WIDTHxHEIGHT in pixels (at least 64x64), not '" + v + "'";
        return std::nullopt;
      }
      o.windowGiven = true;
    } else if (a == "--renderer") {
      if (!value(v)) return std::nullopt;
      if (v != "software" && v != "accelerated" && v != "auto") {
        error = "--renderer must be software, accelerated or auto, not '" + v + "'";
        return std::nullopt;
      }
      o.renderer = v;
    } else if (a == "--language") {
      if (!value(v)) return std::nullopt;
      // A language tag or a locale name: letters, digits, '-', '_', '.', '@' only.
      if (v.empty() || v.size() > 32 ||
          v.find_first_not_of(
              "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.@") !=
              std::string::npos) {
        error = "--language needs a language code such as de or fr, not '" + v + "'";
        return std::nullopt;
      }
      // A form such as de_DE.UTF-8 passes; whether the game has the language is not checked here.
      o.language = v;
    } else if (a == "--scene") {
      // Scene names and paths are stored as given; main reports a missing content folder, an
      // unreadable script or an unknown scene later.
      if (!value(o.scene)) return std::nullopt;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--assets") {
      if (!value(o.assetsDir)) return std::nullopt;
    } else if (a == "--log") {
      if (!value(o.logFile)) return std::nullopt;
    } else if (a == "--frame-times") {
      if (!value(o.frameTimesFile)) return std::nullopt;
    } else if (a == "--script") {
      if (!value(o.script)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return std::nullopt;
    } else if (a == "--audio-out") {
      if (!value(o.audioOut)) return std::nullopt;
    } else {
      // Also reached by a bare word and by "--fps=30", as an option and its value must be two
      // arguments.
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  // The headless screen is only ever read back as a screenshot: 4096 a side holds a 4K one.
  if (o.headless && (o.windowWidth > kMaxHeadlessSide || o.windowHeight > kMaxHeadlessSide)) {
    // Checked after the loop, since --headless may follow --window: 5000x1000 is fine for a window
    // but refused here.
    error = "--window with --headless is at most " + std::to_string(kMaxHeadlessSide) + "x" +
            std::to_string(kMaxHeadlessSide) + ", not " + std::to_string(o.windowWidth) + "x" +
            std::to_string(o.windowHeight);
    return std::nullopt;
  }
  if (!o.audioOut.empty() && !o.headless) {
    error = "--audio-out needs --headless (a window plays its sound on the device)";
    return std::nullopt;
  }
  return o;
}

}  // namespace app
