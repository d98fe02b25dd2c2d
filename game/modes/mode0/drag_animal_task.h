// DragAnimalTask: plays one mode 0 level on the scene's board controller.
#pragma once

#include "engine/core/ref.h"

#include "game/framework/game_task.h"
#include "game/modes/mode0/drag_animal_task_data.h"

namespace game {

class DragAnimalTaskController;

class DragAnimalTask : public GameTask {
 public:
  explicit DragAnimalTask(DragAnimalTaskData taskData) : _taskData(std::move(taskData)) {}
  const DragAnimalTaskData& TaskData() const { return _taskData; }

 protected:
  /// Loads the level on the scene's controller and finishes at once.
  engine::AsyncOp<> OnStart(engine::CancelToken cancellationToken) override;
  /// Waits until the controller's LevelExited is true.
  engine::AsyncOp<> TaskLogic(engine::CancelToken cancellationToken) override;
  /// Clears the board.
  engine::AsyncOp<> OnCompleted(engine::CancelToken cancellationToken) override;

 private:
  DragAnimalTaskData _taskData;
  engine::Ref<DragAnimalTaskController> _taskController;
};

}  // namespace game
