/*
 * Builds the engine's draw list, renders it in software and returns whether writing the PNG
 * succeeded.
 */
#include "engine/automation/screenshot.h"

#include "engine/render/software_renderer.h"
#include "engine/ui/ui_tree.h"

namespace engine {

bool SaveScreenshot(Engine& engine, const std::string& path) {
  const DrawList list = BuildDrawList(engine);
  SoftwareRenderer renderer;
  return WritePng(renderer.Render(list), path);
}

}  // namespace engine
