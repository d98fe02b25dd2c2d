// SceneDefine: a scene to open, the scene to return to when backing out of it, optional input
// values and an optional action run after backing out. Shared: the creator and the scene loader
// both hold it.
#pragma once

#include "engine/async/async_op.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace game {

class SceneDefine {
 public:
  using Input = std::map<std::string, std::any>;
  using Action = std::function<void()>;

  /// Stores the arguments as passed; a null `onExit` leaves the exit action empty.
  explicit SceneDefine(std::string sceneName, std::string exitSceneName = {},
                       std::shared_ptr<Input> sceneInput = nullptr, Action onExit = nullptr);
  virtual ~SceneDefine() = default;

  const std::string& SceneName() const { return _sceneName; }
  const std::string& ExitSceneName() const { return _exitSceneName; }
  bool HasOnExit() const { return static_cast<bool>(_onExit); }

  /// Opens the scene (single mode) and completes when the engine reports the load done.
  virtual engine::AsyncOp<> OnStart();
  /// Opens the exit scene if there is one and waits for it, then runs the exit action if any.
  virtual engine::AsyncOp<> OnBack();

  /// Input values for the scene being opened, stored as passed (may be null); nothing reads it.
  std::shared_ptr<Input> SceneInput;

 protected:
  std::string _sceneName;
  std::string _exitSceneName;
  Action _onExit;
};

using SceneDefinePtr = std::shared_ptr<SceneDefine>;

}  // namespace game
