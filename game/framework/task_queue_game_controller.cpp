#include "game/framework/task_queue_game_controller.h"

#include "engine/async/awaitables.h"
#include "engine/async/operation_canceled.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

#include "game/constants/app_constants.h"

#include <stdexcept>

namespace game {

void TaskQueueGameController::Start() { RunGame().Detach(); }

engine::AsyncOp<> TaskQueueGameController::RunGame() {
  try {
    const engine::Ref<TaskQueueGameController> self(this);
    co_await LoadGame();
    if (!self) co_return;  // destroyed during the start delay: end without touching it
    co_await GameLogic();
    if (!self) co_return;
    GameCompleted();
  } catch (const engine::OperationCanceled& e) {
    engine::Log::Info("OperationCanceledException : " + e.ToString());
  }
}

engine::AsyncOp<> TaskQueueGameController::LoadGame() {
  const engine::Ref<TaskQueueGameController> self(this);
  // The start delay observes no token: it runs on game time and stands still while paused.
  co_await engine::Delay(AppConstants::DelayOnStart);
  if (!self) co_return;
  engine::Log::Info("TaskQueueGameController Load");
  auto* loader = Object().FindInSubtree<TaskQueueLoader>();
  if (!loader) {
    throw std::runtime_error("TaskQueueGameController: no TaskQueueLoader on '" + Object().Path() +
                             "' or below it");
  }
  _gameTaskQueue = loader->LoadTasks();
}

engine::AsyncOp<> TaskQueueGameController::GameLogic() {
  engine::Log::Info("TaskQueueGameController Logic");
  // Locals, not members: a task may end normally after this component was destroyed.
  const std::shared_ptr<GameTaskQueue> queue = _gameTaskQueue;
  const engine::CancelToken token = DestroyToken();
  while (queue && !queue->empty()) {
    std::shared_ptr<GameTask> task = queue->front();
    queue->pop_front();
    co_await task->Run(token);
  }
}

void TaskQueueGameController::GameCompleted() {
  engine::Log::Info("TaskQueueGameController Completed");
  OnGameCompleted.Emit();
}

}  // namespace game
