/*
 * Reports drops to the mode 1 controller found in the piece's scene; with none there, the drop has
 * no effect.
 */
#include "game/modes/mode1/animal_part_drag_drop_item.h"

#include "game/modes/mode1/drag_animal_part_task_controller.h"

namespace game {

void AnimalPartDragDropItem::ReportMatch() {
  if (auto* c = SceneBoard<DragAnimalPartTaskController>()) {
    c->Unlock(dynamic_cast<AnimalPartDragTarget*>(Target()));
  }
}

void AnimalPartDragDropItem::ReportMiss() {
  if (auto* c = SceneBoard<DragAnimalPartTaskController>()) c->UnlockFail();
}

}  // namespace game
