/*
 * Gives the engine a configured screen size and a constant time step.
 */
#include "engine/backend/headless_backend.h"

#include "engine/core/engine.h"

namespace engine {

bool HeadlessBackend::Open(Engine& engine, std::string& error) {
  // WaitForNextFrame divides by this rate, so zero must be refused here.
  if (config_.fixedFps <= 0) {
    error = "the fixed frame rate must be positive";
    return false;
  }
  engine.Settings().screenWidth = config_.headlessWidth;
  engine.Settings().screenHeight = config_.headlessHeight;
  return true;
}

double HeadlessBackend::WaitForNextFrame(Engine&) { return 1.0 / config_.fixedFps; }

}  // namespace engine
