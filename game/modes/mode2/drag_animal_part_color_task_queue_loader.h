// DragAnimalPartColorTaskQueueLoader: builds, when the scene is created, one mode 2 task per
// animal of the selected location from the picked animal to the end of the list (the level list
// of mode 1).
#pragma once

#include "game/modes/mode1/drag_animal_part_task_queue_loader.h"
#include "game/modes/mode2/drag_animal_part_color_task.h"

namespace game {

class DragAnimalPartColorTaskQueueLoader : public PartTaskQueueLoader<DragAnimalPartColorTask> {};

}  // namespace game
