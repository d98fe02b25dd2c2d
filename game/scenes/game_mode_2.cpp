// "Game_Mode_2", colour the animal: laid out like "Game_Mode_1"; the places wait white with their
// lines, the pieces come in their colours, and each place takes its piece's colour.
#include "game/modes/mode2/drag_animal_part_color_task_controller.h"
#include "game/modes/mode2/drag_animal_part_color_task_queue_loader.h"
#include "game/scenes/part_board_scene.h"
#include "game/scenes/scenes.h"

namespace game::scenes {

void BuildGameMode2(engine::Scene& scene) {
  AddSceneServices(scene, "Music/play.ogg");
  DragAnimalPartColorTaskController::Def def;
  static_cast<PartBoardController::Def&>(def) =
      MakePartBoard(scene, "Voices/en/Cat/intro_mode2.ogg");
  // The pictures keep the default material, which multiplies the paint variant by the tint.
  def.targetTemplate = PlaceTemplate<AnimalPartColorDragTarget>("AnimalPartPlace");
  def.pieceTemplate = PieceTemplate<AnimalPartColorDragDropItem>("AnimalPart");
  scene.CreateObject("DragAnimalPartColorTaskController")
      .Add<DragAnimalPartColorTaskController>()
      .Configure(def);
  MakeGameController<DragAnimalPartColorTaskQueueLoader>(scene);
}

}  // namespace game::scenes
