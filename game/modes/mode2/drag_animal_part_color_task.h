// DragAnimalPartColorTask: plays one mode 2 level on the scene's board controller.
#pragma once

#include "game/modes/board/level_task.h"
#include "game/modes/mode2/drag_animal_part_color_task_controller.h"
#include "game/modes/parts/drag_animal_part_task_data.h"

namespace game {

class DragAnimalPartColorTask
    : public LevelTask<DragAnimalPartColorTaskController, DragAnimalPartTaskData> {
 public:
  explicit DragAnimalPartColorTask(DragAnimalPartTaskData taskData)
      : LevelTask("DragAnimalPartColorTask", std::move(taskData)) {}
};

}  // namespace game
