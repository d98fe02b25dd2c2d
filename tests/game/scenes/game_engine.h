// The game's engine set up in-process as the executable sets it up headless: settings in a fresh
// folder, the shipped content, the scenes, the pointer router and tweens.
#pragma once

#include "tests/common/temp_dir.h"

#include "engine/analytics/analytics.h"
#include "engine/backend/headless_backend.h"
#include "engine/core/engine.h"
#include "engine/store/prefs_store.h"
#include "engine/store/resource_store.h"
#include "engine/tween/tween.h"
#include "engine/ui/pointer_router.h"

#include "game/app/before_first_scene_load.h"
#include "game/scenes/scenes.h"

#include <memory>
#include <string>

namespace scenes_test {

struct GameEngine {
  explicit GameEngine(int width = 1920, int height = 1080)
      : backend({.headlessWidth = width, .headlessHeight = height}) {
    engine.Provide(engine::PrefsStore::Open(dir.Path()));
    engine.Provide(std::make_shared<engine::ResourceStore>(PUZZLEZOO_ASSETS_DIR));
    engine::Analytics::Options analytics;
    analytics.dataDir = dir.Path();
    engine::Analytics::Install(engine, analytics);
    engine::PointerRouter::Ensure(engine);
    engine::TweenRunner::Of(engine);
    game::scenes::RegisterAll(engine.Scenes());
    std::string error;
    opened = backend.Open(engine, error);
    game::BeforeFirstSceneLoad::Install(engine);
  }
  ~GameEngine() { engine.Shutdown(); }

  testing_support::TempDir dir;
  engine::Engine engine{{.seed = 7}};
  engine::HeadlessBackend backend;
  bool opened = false;
};

}  // namespace scenes_test
