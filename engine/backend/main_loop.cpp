#include "engine/backend/main_loop.h"

#include "engine/backend/backend.h"
#include "engine/core/engine.h"

#include <chrono>

namespace engine {

long RunMainLoop(Engine& engine, Backend& backend, const MainLoopOptions& options) {
  long frames = 0;
  double elapsed = 0.0;
  // Half a step of slack so that 1 s at 60 fps is exactly 60 frames despite rounding.
  const double slack = 0.5 / 240.0;
  using Clock = std::chrono::steady_clock;
  while (!engine.QuitRequested()) {
    if (options.quitAfterSeconds >= 0.0 && elapsed + slack >= options.quitAfterSeconds) break;
    // The events are taken once a frame, after the wait: what came in while it slept is part of
    // the frame that follows.
    const double dt = backend.WaitForNextFrame(engine);
    const Clock::time_point begun = Clock::now();
    if (!backend.PumpEvents(engine)) break;
    engine.Frame(dt);
    elapsed += engine.GetTime().UnscaledDeltaTime();
    ++frames;
    backend.Present(engine);
    if (options.frameDone)
      options.frameDone(std::chrono::duration<double>(Clock::now() - begun).count());
    if (options.stop && options.stop()) break;
  }
  return frames;
}

}  // namespace engine
