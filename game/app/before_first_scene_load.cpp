#include "game/app/before_first_scene_load.h"

#include "engine/core/engine.h"

#include "game/app/grown_up_settings.h"
#include "game/app/sound_config.h"

#include <memory>
#include <utility>
#include <vector>

namespace game {
namespace {

struct Entry {
  std::string name;
  BeforeFirstSceneLoad::Hook hook;
};

std::vector<Entry>& Hooks() {
  static std::vector<Entry> hooks;
  return hooks;
}

// Marks an engine whose hooks are armed or have run.
struct Armed {};

void RunAll() {
  const std::vector<Entry> hooks = Hooks();  // a hook may register another
  for (const Entry& e : hooks) e.hook();
}

}  // namespace

void BeforeFirstSceneLoad::Register(const std::string& name, Hook hook) {
  for (const Entry& e : Hooks())
    if (e.name == name) return;
  Hooks().push_back({name, std::move(hook)});
}

void BeforeFirstSceneLoad::Install(engine::Engine& engine) {
  Register("SoundConfig.LoadSavedSetting", &SoundConfig::LoadSavedSetting);
  Register("GrownUpSettings.LoadSavedSetting", &GrownUpSettings::LoadSavedSetting);
  if (engine.Service<Armed>()) return;
  engine.Provide(std::make_shared<Armed>());
  if (engine.Scenes().ActiveScene()) {
    RunAll();
    return;
  }
  // Late hooks run after the frame's updates and right before its pending scene load.
  auto id = std::make_shared<int>(0);
  *id = engine.AddFrameHook(engine::FramePhase::Late, [&engine, id] {
    if (!engine.Scenes().HasPendingLoad() && !engine.Scenes().ActiveScene()) return;
    engine.RemoveFrameHook(*id);
    RunAll();
  });
}

}  // namespace game
