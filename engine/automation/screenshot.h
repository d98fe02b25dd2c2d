// Screenshots of the current frame through the software renderer.
#pragma once

#include <string>

namespace engine {

class Engine;

/// Renders every canvas of the loaded scenes and writes a PNG to `path`; false on failure.
bool SaveScreenshot(Engine& engine, const std::string& path);

}  // namespace engine
