/*
 * Hands the scene values to the shared board setup, then keeps the two part templates.
 */
#include "game/modes/mode1/drag_animal_part_task_controller.h"

namespace game {

void DragAnimalPartTaskController::Configure(const Def& def) {
  ConfigureBoard(def);
  _animalPartDragTargetTemplate = def.animalPartDragTargetTemplate;
  _animalPartDragDropItemTemplate = def.animalPartDragDropItemTemplate;
}

}  // namespace game
