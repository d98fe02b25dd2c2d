/*
 * Drives an assembly level from the animal's part list to the completed flag. LoadLevel empties
 * the board, stores the data and starts the level; BuildBoard makes a place and a piece per part
 * with a picture and, after timed waits, hands the pieces over to the drag board. Pieces queue in
 * _delayedDragItems and move to _dragItems in part order as room appears. A right drop comes back
 * through UnlockPart, which unlocks the place, refills the board and checks for completion.
 */
#include "game/modes/parts/part_board_controller.h"

#include "engine/anim/keyframe_player.h"
#include "engine/async/awaitables.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween.h"

#include "game/constants/drag_animal_part_game_constants.h"

#include <algorithm>

namespace game {

namespace {
using C = DragAnimalPartGameConstants;
}  // namespace

void PartBoardController::ConfigureBoard(const Def& def) {
  ConfigureCharacters(def);
  _dragTargetContainerRoot = def.dragTargetContainerRoot;
  _dragTargetContainerBackground = def.dragTargetContainerBackground;
  _dragTargetContainerOverlay = def.dragTargetContainerOverlay;
  _dragItemContainer = def.dragItemContainer;
  _anchorSlots.assign(def.anchorSlots.begin(), def.anchorSlots.end());
}

void PartBoardController::LoadLevel(DragAnimalPartTaskData data) {
  // Clearing comes before the new data is stored, because the old places hold plain pointers to
  // parts of the old level's animal.
  Clear();
  _levelData = std::move(data);
  Setup();
  StartLevel();
}

void PartBoardController::Clear() {
  _delayedDragItems.clear();
  ClearPictures(disableFullImageOnClear_);
  DestroyAll(_dragTargets);
  DestroyAll(_dragItems);
}

void PartBoardController::PlayRootState(const char* state) {
  if (!_dragTargetContainerRoot) return;
  if (auto* player = _dragTargetContainerRoot->Get<engine::KeyframePlayer>()) player->Play(state);
}

engine::AsyncOp<> PartBoardController::BuildBoard() {
  FitAnimal(_levelData.AnimalConfig);
  if (_levelData.AnimalConfig) {
    for (const AnimalPartConfig& part : _levelData.AnimalConfig->PartConfigs())
      SetupAnimalPart(part);
  }
  co_await engine::Delay(C::AnimalPartDelayBeforeFly);

  // Under reduced motion the animal rests for the shake's time instead of shaking.
  PlayRootState(GetEngine().Settings().ReducedMotion() ? kRestState : kShakeState);
  co_await engine::Delay(C::AnimalOriginStartShakeTime);

  PlayRootState(kRestState);
  if (_dragTargetContainerRoot) {
    // Whatever pose the shake ended in, the root is back at scale 1 and rotation 0 before the
    // flight begins.
    _dragTargetContainerRoot->GetTransform().SetLocalScale(1.f);
    _dragTargetContainerRoot->GetTransform().SetLocalRotation(0.f);
  }
  if (engine::Image* background = AnimalBackgroundImage()) background->SetEnabled(true);
  std::vector<engine::SceneObject*> slots;
  for (auto& s : _anchorSlots)
    if (s) slots.push_back(s.Get());
  if (!slots.empty()) {
    std::size_t i = 0;
    for (auto& piece : _delayedDragItems) {
      if (!piece) continue;
      // Only live pieces use up a slot, and those beyond the last slot share it: with 4 slots and
      // 6 pieces, i = 0 to 3 take slots 0 to 3, and i = 4 and 5 both take slot 3.
      engine::SceneObject* slot = slots[std::min(i++, slots.size() - 1)];
      engine::Tween::Move(piece->Object(), slot->GetTransform().Position(),
                          C::AnimalPartStartFlyTime);
      piece->StartSetInDragBoard();
    }
  }
  // Lasts as long as the move tweens, so the pieces are handed over when their flight is due to
  // end.
  co_await engine::Delay(C::AnimalPartStartFlyTime);

  for (auto& piece : _delayedDragItems) {
    if (!piece) continue;
    if (_dragItemContainer) piece->Object().SetParent(_dragItemContainer.Get(), true);
    piece->Object().SetActiveFlag(false);
    piece->IsOnDragBoard().SetValue(true);
  }
  UpdateOnPlayData();
}

void PartBoardController::SetupAnimalPart(const AnimalPartConfig& data) {
  // A part without a picture cannot be shown, fitted or placed: it is left out.
  if (!data.Sprite() || !_dragTargetContainerBackground || !_dragTargetContainerOverlay) return;
  PartTarget* target = CreateTarget(*_dragTargetContainerBackground);
  if (!target) return;
  engine::Image* background = AnimalBackgroundImage();
  // Setup moves the place, so it must run before the piece copies the place's position below.
  target->Setup(&data, background ? &background->Object() : nullptr, _referenceSizeDeltaScaleUp);
  OnTargetCreated(*target);
  _dragTargets.emplace_back(target);

  PartPiece* piece = CreatePiece(*_dragTargetContainerOverlay);
  if (!piece) return;
  piece->Setup(target, _referenceSizeDeltaScaleUp);
  piece->GetTransform().SetPosition(target->GetTransform().Position());
  piece->Object().SetActiveFlag(true);
  _delayedDragItems.emplace_back(piece);
}

int PartBoardController::GetOnPlayCount() const {
  // A placed piece stays in _dragItems but is hidden, so the active flags tell how many are still
  // in play.
  return static_cast<int>(std::count_if(_dragItems.begin(), _dragItems.end(), [](const auto& p) {
    return p && p->Object().ActiveFlag();
  }));
}

void PartBoardController::UpdateOnPlayData() {
  // With 6 parts the first call shows 4 and leaves 2 waiting; after a right drop 3 are active, so
  // the fifth joins. Each pass removes one entry, even a null one, so the loop ends.
  while (GetOnPlayCount() < maxOnPlay && !_delayedDragItems.empty()) {
    engine::Ref<PartPiece> piece = _delayedDragItems.front();
    _delayedDragItems.pop_front();
    if (!piece) continue;
    piece->Object().SetActiveFlag(true);
    _dragItems.push_back(piece);
  }
}

bool PartBoardController::CheckUnlockedAll() const {
  if (!_delayedDragItems.empty()) return false;
  return std::all_of(_dragTargets.begin(), _dragTargets.end(),
                     [](const auto& t) { return !t || t->Unlocked().Value(); });
}

void PartBoardController::UnlockPart(PartTarget* dragTarget) {
  if (dragTarget) {
    // Unlocking comes before the refill because it hides the piece and so makes room. The
    // completion check comes last, since it needs the waiting queue as the refill leaves it.
    dragTarget->Unlocked().SetValue(true);
    CountRightDrop();
  }
  UpdateOnPlayData();
  LevelCompleted().SetValue(CheckUnlockedAll());
}

void PartBoardController::ShowDropBoard(bool visible) {
  if (_dragTargetContainerRoot) _dragTargetContainerRoot->SetActiveFlag(visible);
}

AnimalConfigPtr PartBoardController::LevelAnimal() const { return _levelData.AnimalConfig; }

void PartBoardController::ForEachPiece(const std::function<void(DragDropItem&)>& f) {
  for (auto& p : _dragItems)
    if (p) f(*p);
  for (auto& p : _delayedDragItems)
    if (p) f(*p);
}

std::optional<BoardController::HintMove> PartBoardController::NextHintMove() const {
  for (const auto& piece : _dragItems) {
    PartTarget* place = piece ? piece->Target() : nullptr;
    // Placed pieces stay in the list, so they have to be passed over here.
    if (place && !place->Unlocked().Value() && piece->IsOnDragBoard().Value() &&
        piece->Object().ActiveInTree()) {
      return HintMove{piece->GetTransform().Position(), place->GetTransform().Position()};
    }
  }
  return std::nullopt;
}

}  // namespace game
