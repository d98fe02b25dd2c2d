#include "game/modes/mode2/drag_animal_part_color_task_controller.h"

#include "engine/core/engine.h"

namespace game {

void DragAnimalPartColorTaskController::OnTargetCreated(PartTarget& target) {
  auto* place = dynamic_cast<AnimalPartColorDragTarget*>(&target);
  if (!place) return;
  engine::Color c = GetEngine().GetRandom().ColorHsv(0.f, 1.f, 0.5f, 1.f, 0.5f, 1.f);
  c.a = 1.f;
  place->_color.SetValue(c);
}

}  // namespace game
