// DragAnimalPartColorTaskQueueLoader: builds, when the scene is created, one mode 2 task per
// animal of the selected location from the picked animal to the end of the list (the level list
// of both assembly modes).
#pragma once

#include "game/modes/mode2/drag_animal_part_color_task.h"
#include "game/modes/parts/part_levels.h"

namespace game {

class DragAnimalPartColorTaskQueueLoader : public PartTaskQueueLoader<DragAnimalPartColorTask> {};

}  // namespace game
