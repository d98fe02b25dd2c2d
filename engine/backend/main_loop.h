// The main loop: wait for the frame, pump events, run it, present it.
#pragma once

#include <functional>

namespace engine {

class Engine;
class Backend;

struct MainLoopOptions {
  double quitAfterSeconds = -1.0;  ///< unscaled seconds; negative: run until asked to quit
  /// Checked after every frame; true stops the loop (an automation script that ended).
  std::function<bool()> stop;
  /// Called after every frame with the seconds it took to pump events, run and present the frame
  /// (the wait for the frame's time is not counted).
  std::function<void(double workSeconds)> frameDone;
};

/// Runs frames until the window closes, the engine is asked to quit, `quitAfterSeconds` of
/// unscaled time have passed or `stop` says so. Returns the number of frames run.
long RunMainLoop(Engine& engine, Backend& backend, const MainLoopOptions& options);

}  // namespace engine
