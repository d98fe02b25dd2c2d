/*
 * Plays one level in three phases that share _taskController. OnStart finds the controller and
 * loads the level, TaskLogic waits for the player to leave it, and OnCompleted clears the board. A
 * scene without the controller fails in OnStart, before anything is loaded.
 */
#include "game/modes/mode0/drag_animal_task.h"

#include "engine/async/awaitables.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

#include "game/modes/mode0/drag_animal_task_controller.h"

#include <stdexcept>

namespace game {

engine::AsyncOp<> DragAnimalTask::OnStart(engine::CancelToken) {
  engine::Log::Info("DragAnimalTask OnStart");
  _taskController = engine::Engine::Current().Scenes().FindComponent<DragAnimalTaskController>();
  if (!_taskController) {
    throw std::runtime_error("DragAnimalTask: the scene has no DragAnimalTaskController");
  }
  _taskController->Clear();
  _taskController->LoadLevel(_taskData);
  co_return;
}

engine::AsyncOp<> DragAnimalTask::TaskLogic(engine::CancelToken cancellationToken) {
  engine::Log::Info("DragAnimalTask Logic");
  if (_taskController) {
    // The condition captures its own reference by value, so it does not depend on the task's
    // member while it is polled.
    const engine::Ref<DragAnimalTaskController> controller = _taskController;
    // A controller destroyed with its scene ends the wait too; the token then fails it.
    auto exited =
        engine::WaitUntil([controller] { return !controller || controller->LevelExited().Value(); },
                          cancellationToken);
    co_await exited;
  }
}

engine::AsyncOp<> DragAnimalTask::OnCompleted(engine::CancelToken) {
  engine::Log::Info("DragAnimalTask OnCompleted");
  // The controller may have been destroyed during the wait, and then there is no board left to
  // clear.
  if (_taskController) _taskController->Clear();
  co_return;
}

}  // namespace game
