// DragAnimalPartColorTaskController: the mode 2 board, colour the animal: the assembly board of
// mode 1 where every place gets a fresh random colour, which its piece shows and the place takes
// when the piece is dropped on it.
#pragma once

#include "game/modes/mode2/animal_part_color_drag_drop_item.h"
#include "game/modes/mode2/animal_part_color_drag_target.h"
#include "game/modes/parts/part_board_controller.h"

namespace game {

class DragAnimalPartColorTaskController
    : public PartBoardOf<AnimalPartColorDragTarget, AnimalPartColorDragDropItem> {
 public:
  static constexpr const char* kClassName = "DragAnimalPartColorTaskController";
  DragAnimalPartColorTaskController() : PartBoardOf(kClassName, false) {}

 protected:
  /// A colour of any hue, saturation and value in [0.5, 1], opaque, from the engine's generator.
  void OnTargetCreated(PartTarget& target) override;
  /// The finished animal comes to life in the colours the child gave it.
  void BeforeFinishedAnimal(AnimalSoundAndAnimationPlayer& player) override;
};

}  // namespace game
