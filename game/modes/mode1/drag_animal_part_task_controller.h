// DragAnimalPartTaskController: the mode 1 board, assemble the animal: white places on the
// animal, the pieces in their own colours.
#pragma once

#include "game/modes/mode1/animal_part_drag_drop_item.h"
#include "game/modes/mode1/animal_part_drag_target.h"
#include "game/modes/parts/part_board_controller.h"

namespace game {

class DragAnimalPartTaskController
    : public PartBoardOf<AnimalPartDragTarget, AnimalPartDragDropItem> {
 public:
  static constexpr const char* kClassName = "DragAnimalPartTaskController";
  DragAnimalPartTaskController() : PartBoardOf(kClassName, true) {}
};

}  // namespace game
