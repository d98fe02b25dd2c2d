/*
 * Binds a piece to its place, draws the part that the place holds and passes the piece's drops on
 * to the current board.
 */
#include "game/modes/parts/part_piece.h"

#include "game/dragdrop/drag_drop_item_match_by_distance_to_target.h"
#include "game/modes/parts/part_board_controller.h"

namespace game {

void PartPiece::Setup(PartTarget* data, float sizeDeltaScaleUp) {
  Rebind(sizeDeltaScaleUp);
  // Set before subscribing, because the subscription draws at once through UpdateView, which shows
  // no picture while Target() is null.
  target_ = data;
  if (data) {
    data->AnimalPartData()
        .Subscribe([this](const AnimalPartConfig* const& p) { HandleUpdate(p); })
        .KeepIn(_disposables);
    FollowUnlocked(data->Unlocked());
    BindTarget(*data);
  }
  if (auto* matcher = Get<DragDropItemMatchByDistanceToTarget>()) {
    matcher->dragTargetTransform = data ? &data->Object() : nullptr;
  }
}

void PartPiece::ReportMatch() {
  // Without a current assembly board the drop changes nothing.
  if (auto* board = BoardController::Current<PartBoardController>()) board->UnlockPart(Target());
}

void PartPiece::ReportMiss() {
  if (auto* board = BoardController::Current<PartBoardController>()) board->UnlockFail();
}

void PartPiece::UpdateView(const AnimalPartConfig* animalPartData) {
  ShowPicture(animalPartData && Target() ? Target()->Picture(*animalPartData) : nullptr);
}

}  // namespace game
