// One level of the assembly modes (1 and 2): the animal to put together.
#pragma once

#include "game/content/animal_config.h"

namespace game {

struct DragAnimalPartTaskData {
  AnimalConfigPtr AnimalConfig;
};

}  // namespace game
