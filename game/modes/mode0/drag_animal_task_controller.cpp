/*
 * Builds and judges a board on which each animal gets a target and a card bound to it, while only
 * the chosen animal's target can be seen. LoadLevel stores the level and starts the base class's
 * flow, whose BuildBoard override creates the pairs from the stored data. A drop comes back
 * through Unlock, which either completes the level or counts as a miss.
 */
#include "game/modes/mode0/drag_animal_task_controller.h"

#include "engine/core/scene_object.h"

namespace game {

void DragAnimalTaskController::Configure(const Def& def) {
  ConfigureCharacters(def);
  _dragTargetContainer = def.dragTargetContainer;
  _dragItemContainer = def.dragItemContainer;
  _animalDragTargetTemplate = def.animalDragTargetTemplate;
  _animalDragDropItemTemplate = def.animalDragDropItemTemplate;
}

void DragAnimalTaskController::LoadLevel(DragAnimalTaskData data) {
  Clear();
  // Stored before Setup and StartLevel, because BuildBoard and LevelAnimal read the level from
  // here and not from a parameter.
  _levelData = std::move(data);
  hasLevelData_ = true;
  Setup();
  StartLevel();
}

void DragAnimalTaskController::Clear() {
  ClearPictures(false);
  DestroyAll(_dragTargets);
  DestroyAll(_dragItems);
}

engine::AsyncOp<> DragAnimalTaskController::BuildBoard() {
  // Without a chosen animal the board stays empty: the other cards alone would have no right
  // answer.
  if (hasLevelData_ && _levelData.ChosenAnimal) {
    SetupChoosenOneAnimal(_levelData.ChosenAnimal);
    for (const auto& a : _levelData.OtherAnimals) SetupAnimal(a);
  }
  if (_dragItemContainer) {
    _dragItemContainer->GetTransform().SetLocalScale(1.f);
    _dragItemContainer->GetTransform().SetLocalRotation(0.f);
  }
  co_return;
}

void DragAnimalTaskController::SetupChoosenOneAnimal(const AnimalConfigPtr& data) {
  if (!data) return;
  const float s = FitAnimal(data);
  if (AnimalDragTarget* target = AddAnimal(data, s)) {
    _chosenOne = target;
    target->Object().SetActiveFlag(true);
  }
}

void DragAnimalTaskController::SetupAnimal(const AnimalConfigPtr& data) {
  if (!data) return;
  float s = 1.f;
  if (const auto& sprite = data->FullSprite(); sprite && sprite->texture) {
    const float w = _referenceDesiredWidthSize / static_cast<float>(sprite->texture->width);
    const float h = _referenceDesiredHeightSize / static_cast<float>(sprite->texture->height);
    // The smaller ratio fits the whole picture into the reference box and keeps its proportions:
    // with a box of 400 by 300, a texture of 800 by 400 gives 0.5 and 0.75, so 0.5 is taken. An
    // animal without a texture keeps scale 1.
    s = w <= h ? w : h;
  }
  // The other animals' targets are never drawn, but keep their positions.
  if (AnimalDragTarget* target = AddAnimal(data, s)) target->Object().SetActiveFlag(false);
}

// Returns null only when a container or the target is missing; if just the card cannot be created,
// the target is still returned.
AnimalDragTarget* DragAnimalTaskController::AddAnimal(const AnimalConfigPtr& data, float s) {
  if (!_dragTargetContainer || !_dragItemContainer) return nullptr;
  AnimalDragTarget* target = _animalDragTargetTemplate.CreateUnder(*_dragTargetContainer);
  if (!target) return nullptr;
  target->Setup(data, s);
  _dragTargets.emplace_back(target);

  AnimalDragDropItem* piece = _animalDragDropItemTemplate.CreateUnder(*_dragItemContainer);
  if (!piece) return target;
  piece->Setup(target, s);
  piece->GetTransform().SetPosition(target->GetTransform().Position());
  piece->Object().SetActiveFlag(true);
  piece->PutOnDragBoard();
  _dragItems.emplace_back(piece);
  return target;
}

void DragAnimalTaskController::Unlock(AnimalDragTarget* dragTarget) {
  // Compared by object, not by animal, so a null target or another card's target is a miss.
  if (!dragTarget || dragTarget != _chosenOne.Get()) {
    UnlockFail();
    return;
  }
  dragTarget->Unlocked().SetValue(true);
  CountRightDrop();
  // Set last, so whoever reacts to the completion finds the target unlocked and the drop counted.
  LevelCompleted().SetValue(true);
}

void DragAnimalTaskController::ShowDropBoard(bool visible) {
  // Switches the container and leaves each target's own flag alone, so the other animals' targets
  // stay hidden when the board is shown.
  if (_dragTargetContainer) _dragTargetContainer->SetActiveFlag(visible);
}

AnimalConfigPtr DragAnimalTaskController::LevelAnimal() const {
  return hasLevelData_ ? _levelData.ChosenAnimal : nullptr;
}

void DragAnimalTaskController::ForEachPiece(const std::function<void(DragDropItem&)>& f) {
  for (auto& p : _dragItems)
    if (p) f(*p);
}

std::optional<BoardController::HintMove> DragAnimalTaskController::NextHintMove() const {
  if (!_chosenOne) return std::nullopt;
  for (const auto& card : _dragItems) {
    // No move is offered while the chosen card is off the drag board or inactive.
    if (card && card->Target() == _chosenOne.Get() && card->IsOnDragBoard().Value() &&
        card->Object().ActiveInTree()) {
      return HintMove{card->GetTransform().Position(), _chosenOne->GetTransform().Position()};
    }
  }
  return std::nullopt;
}

}  // namespace game
