/*
 * Runs scene loads and exits as detached coroutines, so callers return at once, while the records
 * in the engine's run state say which definition is current.
 */
#include "game/app/scene_loader.h"

#include "engine/core/engine.h"

namespace game {

SceneLoader::Records& SceneLoader::TheRecords() {
  return engine::Engine::Current().RunState<Records>();
}

namespace {

engine::AsyncOp<> StartScene(SceneDefinePtr scene) {
  if (scene) co_await scene->OnStart();
}

}  // namespace

// The record is cleared only once OnBack has finished, so the exit action still finds the scene
// being left in CurrentScene.
engine::AsyncOp<> SceneLoader::BackOut(SceneDefinePtr scene) {
  if (scene) co_await scene->OnBack();
  TheRecords().current = nullptr;
}

void SceneLoader::Load(SceneDefinePtr scene, bool cache) {
  TheRecords().current = scene;
  if (cache) TheRecords().lastCache = scene;
  StartScene(std::move(scene)).Detach();
}

void SceneLoader::Back() { BackOut(TheRecords().current).Detach(); }

std::string SceneBeingPlayed() {
  if (const SceneDefinePtr& current = SceneLoader::CurrentScene()) return current->SceneName();
  return engine::Engine::Current().Scenes().ActiveSceneName();
}

}  // namespace game
