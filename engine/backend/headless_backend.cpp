#include "engine/backend/headless_backend.h"

#include "engine/core/engine.h"

namespace engine {

bool HeadlessBackend::Open(Engine& engine, std::string& error) {
  if (config_.fixedFps <= 0) {
    error = "the fixed frame rate must be positive";
    return false;
  }
  // A headless screen is the reference resolution, so layouts and screenshots match the design.
  engine.Settings().screenWidth = 1920;
  engine.Settings().screenHeight = 1080;
  return true;
}

double HeadlessBackend::WaitForNextFrame(Engine&) { return 1.0 / config_.fixedFps; }

}  // namespace engine
