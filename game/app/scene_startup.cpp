/*
 * Applies the frame rate and sleep settings, then starts analytics and logs the scene's name. It
 * repeats for each scene, but Init() acts only once.
 */
#include "game/app/scene_startup.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

#include "game/app/analytic_service.h"

namespace game {

void SceneStartup::OnCreated() {
  engine::ApplicationSettings& settings = GetEngine().Settings();
  settings.targetFrameRate = 60;
  settings.sleepTimeout = -1;  // never sleep
  if (AnalyticService* service = AnalyticService::Instance()) service->Init();
  // LogEvent() lets errors through, so they are caught here to let the scene carry on.
  try {
    if (AnalyticService* service = AnalyticService::Instance()) {
      engine::Scene* scene = Object().GetScene();
      service->LogEvent(scene ? scene->Name() : std::string());
    }
  } catch (...) {
    // Start-up never breaks on analytics.
  }
}

}  // namespace game
