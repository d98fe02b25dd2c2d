/*
 * Opens a scene by name and later backs out of it, each as an operation that waits for the
 * engine's load.
 */
#include "game/app/scene_define.h"

#include "engine/core/engine.h"

namespace game {

SceneDefine::SceneDefine(std::string sceneName, std::string exitSceneName,
                         std::shared_ptr<Input> sceneInput, Action onExit)
    : SceneInput(std::move(sceneInput)),
      _sceneName(std::move(sceneName)),
      _exitSceneName(std::move(exitSceneName)) {
  if (onExit) _onExit = std::move(onExit);
}

engine::AsyncOp<> SceneDefine::OnStart() {
  co_await engine::Engine::Current().Scenes().LoadScene(_sceneName);
}

engine::AsyncOp<> SceneDefine::OnBack() {
  if (!_exitSceneName.empty()) {
    co_await engine::Engine::Current().Scenes().LoadScene(_exitSceneName);
  }
  // Runs only after the exit scene has loaded, or straight away when no exit scene is named.
  if (_onExit) _onExit();
}

}  // namespace game
