// BeforeFirstSceneLoad: start-up hooks that run once, right before the first scene is built.
// The game's own hook reads and applies the saved sound setting (SoundConfig::LoadSavedSetting).
#pragma once

#include <functional>
#include <string>

namespace engine {
class Engine;
}

namespace game {

class BeforeFirstSceneLoad {
 public:
  using Hook = std::function<void()>;

  /// Adds a hook under `name`; a name that is already registered keeps its first hook.
  static void Register(const std::string& name, Hook hook);
  /// Registers the game's hooks and arms `engine`: the hooks run in registration order, in the
  /// frame that loads the first scene, just before that scene is built. On an engine that has
  /// already loaded a scene they run at once. A second call for the same engine does nothing.
  /// Call it after the settings store and audio are set up, before the first frame.
  static void Install(engine::Engine& engine);

  BeforeFirstSceneLoad() = delete;
};

}  // namespace game
