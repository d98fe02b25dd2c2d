// TaskQueueGameController: waits a moment after the scene starts, takes the loader's queue and runs
// its tasks one at a time with its destroy token, then raises OnGameCompleted. Leaving the scene
// destroys it, which cancels the running task.
#pragma once

#include "engine/core/component.h"
#include "engine/reactive/event.h"

#include "game/framework/task_queue_loader.h"

#include <memory>

namespace game {

class TaskQueueGameController : public engine::Component {
 public:
  /// Raised once, when every task has been run.
  engine::Event<> OnGameCompleted;

 protected:
  void Start() override;

 private:
  engine::AsyncOp<> RunGame();
  engine::AsyncOp<> LoadGame();
  engine::AsyncOp<> GameLogic();
  void GameCompleted();

  std::shared_ptr<GameTaskQueue> _gameTaskQueue;
};

}  // namespace game
