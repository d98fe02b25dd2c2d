// SceneLoader: the one navigator every scene switch goes through. It remembers the definition it
// opened last and, on request, keeps it as the cached scene. Both records last the whole run (the
// running engine holds them, Engine::RunState).
#pragma once

#include "game/app/scene_define.h"

namespace game {

class SceneLoader {
 public:
  /// The definition passed to the most recent Load; null initially and after Back.
  static const SceneDefinePtr& CurrentScene() { return TheRecords().current; }
  /// The definition passed to the most recent Load with `cache` true; only recorded.
  static const SceneDefinePtr& LastCacheScene() { return TheRecords().lastCache; }

  /// Records `scene` and asks the engine to open it; returns at once, reports nothing. A load
  /// that fails surfaces as an unhandled error on the main loop, which logs it.
  static void Load(SceneDefinePtr scene, bool cache = true);
  /// Backs out of the current scene (opens its exit scene, runs its exit action), then clears
  /// CurrentScene. Returns at once.
  static void Back();

  SceneLoader() = delete;

 private:
  struct Records {
    SceneDefinePtr current;
    SceneDefinePtr lastCache;
  };
  static Records& TheRecords();
  static engine::AsyncOp<> BackOut(SceneDefinePtr scene);
};

/// The scene being played: CurrentScene's name when it is set, else the engine's active scene.
std::string SceneBeingPlayed();

}  // namespace game
