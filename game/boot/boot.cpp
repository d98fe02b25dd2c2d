/*
 * Brings a run up in a fixed order: services go into the engine first, then the scenes are
 * registered, the first scene's name is checked against them, and after that the backend is opened
 * and the load requested. An unknown name therefore ends the boot before any window or device is
 * opened, and neither failure gets as far as requesting a scene.
 */
#include "game/boot/boot.h"

#include "engine/analytics/analytics.h"
#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/prefs_store.h"
#include "engine/store/resource_store.h"
#include "engine/tween/tween.h"
#include "engine/ui/pointer_router.h"

#include "game/app/before_first_scene_load.h"
#include "game/constants/app_constants.h"
#include "game/content/spoken_language.h"
#include "game/scenes/scenes.h"
#include "game/worldmap/world_map_controller.h"

#include <memory>
#include <system_error>

namespace game {

engine::EngineConfig GameEngineConfig(std::uint64_t seed) {
  return {
      .seed = seed, .title = AppConstants::GameTitle, .folderName = AppConstants::GameFolderName};
}

BootResult Boot(engine::Engine& engine, engine::Backend& backend, const BootOptions& options,
                std::string& error) {
  auto prefs = engine::PrefsStore::Open(options.dataDir);
  // Must come before the store is moved into the engine on the next line, which leaves `prefs`
  // empty.
  if (options.prefsOpened) options.prefsOpened(*prefs);
  engine.Provide(std::move(prefs));
  engine.Provide(std::make_shared<engine::ResourceStore>(options.assetsDir));
  engine::Analytics::Options analytics;
  std::error_code folderError;
  // The error_code overload yields false instead of throwing when the path can't be queried, so
  // analytics then simply gets no folder.
  if (std::filesystem::is_directory(options.dataDir, folderError))
    analytics.dataDir = options.dataDir;
  engine::Analytics::Install(engine, analytics);
  engine::PointerRouter::Ensure(engine);
  engine::TweenRunner::Of(engine);
  scenes::RegisterAll(engine.Scenes());
  // Needs the settings store provided above: with no language asked for, the saved choice is the
  // next one considered.
  SpokenLanguage::Choose(options.language, options.systemLanguages);

  std::string firstScene = options.firstScene.empty() ? scenes::kFirstScene : options.firstScene;
  if (!engine.Scenes().IsRegistered(firstScene)) {
    if (!options.unknownSceneStartsFirstScene) {
      error = "unknown scene '" + engine::Printable(firstScene) + "'";
      return BootResult::UnknownScene;
    }
    engine::Log::Warning("no scene '" + engine::Printable(firstScene) + "'; starting with " +
                         scenes::kFirstScene);
    firstScene = scenes::kFirstScene;
  }
  // A game-mode scene opened first plays as if picked in the menu, so what is completed there is
  // recorded for that mode.
  if (firstScene.rfind("Game_Mode_", 0) == 0) WorldMapController::SetDesiredGameScene(firstScene);

  if (!backend.Open(engine, error)) return BootResult::BackendFailed;
  if (options.beforeFirstScene) options.beforeFirstScene(engine);
  BeforeFirstSceneLoad::Install(engine);
  auto firstLoad = engine.Scenes().RequestSceneLoad(firstScene);
  (void)firstLoad;
  return BootResult::Started;
}

}  // namespace game
