// DragAnimalTaskController: the mode 0 board, find the animal: the chosen animal's silhouette on
// the drop board and four cards on the drag board; the chosen animal's card on the silhouette
// completes the level. The level's flow around the board is the shared BoardController's.
#pragma once

#include "engine/core/template.h"

#include "game/modes/board/board_controller.h"
#include "game/modes/mode0/animal_drag_drop_item.h"
#include "game/modes/mode0/animal_drag_target.h"
#include "game/modes/mode0/drag_animal_task_data.h"

#include <vector>

namespace game {

class DragAnimalTaskController : public BoardController {
 public:
  static constexpr const char* kClassName = "DragAnimalTaskController";

  /// Scene values, set by the scene builder.
  struct Def : Characters {
    engine::SceneObject* dragTargetContainer = nullptr;  ///< parent of the targets (drop board)
    engine::SceneObject* dragItemContainer = nullptr;    ///< parent of the pieces (drag board)
    engine::Template<AnimalDragTarget> animalDragTargetTemplate;
    engine::Template<AnimalDragDropItem> animalDragDropItemTemplate;
  };

  DragAnimalTaskController() : BoardController(kClassName) {}
  void Configure(const Def& def);

  void LoadLevel(DragAnimalTaskData data);
  void Clear();
  void SetupChoosenOneAnimal(const AnimalConfigPtr& data);
  void SetupAnimal(const AnimalConfigPtr& data);
  /// A piece was dropped on `dragTarget`: right when it is the chosen animal's target.
  void Unlock(AnimalDragTarget* dragTarget);

 protected:
  engine::AsyncOp<> BuildBoard() override;
  void ShowDropBoard(bool visible) override;
  AnimalConfigPtr LevelAnimal() const override;
  void ForEachPiece(const std::function<void(DragDropItem&)>& f) override;
  /// The chosen animal's card to its silhouette.
  std::optional<HintMove> NextHintMove() const override;

 private:
  /// A target and its card for `data`, fitted by `s`; the card lies on the board at once.
  AnimalDragTarget* AddAnimal(const AnimalConfigPtr& data, float s);

  DragAnimalTaskData _levelData;
  bool hasLevelData_ = false;
  std::vector<engine::Ref<AnimalDragTarget>> _dragTargets;
  engine::Ref<AnimalDragTarget> _chosenOne;
  std::vector<engine::Ref<AnimalDragDropItem>> _dragItems;
  engine::Ref<engine::SceneObject> _dragTargetContainer;
  engine::Ref<engine::SceneObject> _dragItemContainer;
  engine::Template<AnimalDragTarget> _animalDragTargetTemplate;
  engine::Template<AnimalDragDropItem> _animalDragDropItemTemplate;
};

}  // namespace game
