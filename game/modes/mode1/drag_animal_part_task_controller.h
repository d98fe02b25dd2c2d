// DragAnimalPartTaskController: the mode 1 board, assemble the animal: white places on the
// animal, the pieces in their own colours.
#pragma once

#include "engine/core/template.h"

#include "game/modes/mode1/animal_part_drag_drop_item.h"
#include "game/modes/mode1/animal_part_drag_target.h"
#include "game/modes/mode1/part_board_controller.h"

namespace game {

class DragAnimalPartTaskController : public PartBoardController {
 public:
  static constexpr const char* kClassName = "DragAnimalPartTaskController";

  struct Def : PartBoardController::Def {
    engine::Template<AnimalPartDragTarget> animalPartDragTargetTemplate;
    engine::Template<AnimalPartDragDropItem> animalPartDragDropItemTemplate;
  };

  DragAnimalPartTaskController() : PartBoardController(kClassName, true) {}
  void Configure(const Def& def);

  /// A piece was dropped on its own place.
  void Unlock(AnimalPartDragTarget* dragTarget) { UnlockPart(dragTarget); }

 protected:
  PartTarget* CreateTarget(engine::SceneObject& parent) override {
    return _animalPartDragTargetTemplate.Instantiate(parent);
  }
  PartPiece* CreatePiece(engine::SceneObject& parent) override {
    return _animalPartDragDropItemTemplate.Instantiate(parent);
  }

 private:
  engine::Template<AnimalPartDragTarget> _animalPartDragTargetTemplate;
  engine::Template<AnimalPartDragDropItem> _animalPartDragDropItemTemplate;
};

}  // namespace game
