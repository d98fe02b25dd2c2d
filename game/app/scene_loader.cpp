/*
 * Holds the process-wide navigation records and starts scene switches as detached operations, so
 * callers never wait.
 */
#include "game/app/scene_loader.h"

#include "engine/core/engine.h"

namespace game {

SceneDefinePtr SceneLoader::CurrentScene;
SceneDefinePtr SceneLoader::LastCacheScene;

namespace {

// Taking the pointer by value keeps the definition alive while the load is suspended, even if
// CurrentScene is replaced.
engine::AsyncOp<> StartScene(SceneDefinePtr scene) {
  if (scene) co_await scene->OnStart();
}

engine::AsyncOp<> BackOut(SceneDefinePtr scene) {
  if (scene) co_await scene->OnBack();
  SceneLoader::CurrentScene = nullptr;
}

}  // namespace

void SceneLoader::Load(SceneDefinePtr scene, bool cache) {
  // Recorded before the load starts, so SceneBeingPlayed() already names the new scene while it is
  // loading.
  CurrentScene = scene;
  if (cache) LastCacheScene = scene;
  StartScene(std::move(scene)).Detach();
}

void SceneLoader::Back() { BackOut(CurrentScene).Detach(); }

std::string SceneBeingPlayed() {
  if (SceneLoader::CurrentScene) return SceneLoader::CurrentScene->SceneName();
  return engine::Engine::Current().Scenes().ActiveSceneName();
}

}  // namespace game
