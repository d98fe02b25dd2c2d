// DragAnimalPartTaskQueueLoader: builds, when the scene is created, one mode 1 task per animal of
// the selected location from the picked animal to the end of the list.
#pragma once

#include "game/modes/mode1/drag_animal_part_task.h"
#include "game/modes/parts/part_levels.h"

namespace game {

class DragAnimalPartTaskQueueLoader : public PartTaskQueueLoader<DragAnimalPartTask> {};

}  // namespace game
