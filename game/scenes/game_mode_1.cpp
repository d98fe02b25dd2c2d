// "Game_Mode_1", assemble the animal: the animal on the drop board at the left falls apart into
// the slots of the drag board at the right; every piece goes back onto its white place.
#include "game/modes/mode1/drag_animal_part_task_controller.h"
#include "game/modes/mode1/drag_animal_part_task_queue_loader.h"
#include "game/scenes/part_board_scene.h"
#include "game/scenes/scenes.h"

namespace game::scenes {

void BuildGameMode1(engine::Scene& scene) {
  AddSceneServices(scene, "Music/play.ogg");
  DragAnimalPartTaskController::Def def;
  static_cast<PartBoardController::Def&>(def) =
      MakePartBoard(scene, "Voices/en/Cat/intro_mode1.ogg");
  def.targetTemplate = PlaceTemplate<AnimalPartDragTarget>("AnimalPartPlace");
  def.pieceTemplate = PieceTemplate<AnimalPartDragDropItem>("AnimalPart");
  scene.CreateObject("DragAnimalPartTaskController")
      .Add<DragAnimalPartTaskController>()
      .Configure(def);
  MakeGameController<DragAnimalPartTaskQueueLoader>(scene);
}

}  // namespace game::scenes
