// DragAnimalTask: plays one mode 0 level on the scene's board controller.
#pragma once

#include "game/modes/board/level_task.h"
#include "game/modes/mode0/drag_animal_task_controller.h"
#include "game/modes/mode0/drag_animal_task_data.h"

namespace game {

class DragAnimalTask : public LevelTask<DragAnimalTaskController, DragAnimalTaskData> {
 public:
  explicit DragAnimalTask(DragAnimalTaskData taskData)
      : LevelTask("DragAnimalTask", std::move(taskData)) {}
};

}  // namespace game
