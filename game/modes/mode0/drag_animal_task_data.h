// One mode 0 level: the animal to find and the three animals of the wrong pieces.
#pragma once

#include "game/content/animal_config.h"

#include <vector>

namespace game {

struct DragAnimalTaskData {
  AnimalConfigPtr ChosenAnimal;
  /// Three animals of the same location; may repeat in locations of two or three animals, and is
  /// empty in a location of one.
  std::vector<AnimalConfigPtr> OtherAnimals;
};

}  // namespace game
