// DragAnimalPartTask: plays one mode 1 level on the scene's board controller.
#pragma once

#include "game/modes/board/level_task.h"
#include "game/modes/mode1/drag_animal_part_task_controller.h"
#include "game/modes/parts/drag_animal_part_task_data.h"

namespace game {

class DragAnimalPartTask : public LevelTask<DragAnimalPartTaskController, DragAnimalPartTaskData> {
 public:
  explicit DragAnimalPartTask(DragAnimalPartTaskData taskData)
      : LevelTask("DragAnimalPartTask", std::move(taskData)) {}
};

}  // namespace game
