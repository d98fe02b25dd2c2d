/*
 * Ties a draggable piece to its target and turns its matcher's events into reports for the derived
 * class. Rebind comes first for each new target, because it sets the factor ShowPicture uses and
 * clears what FollowUnlocked subscribes. Matcher listeners sit in a separate bag, so they outlast
 * a rebind.
 */
#include "game/modes/board/board_piece.h"

#include "game/dragdrop/drag_drop_item_match.h"
#include "game/dragdrop/drag_drop_item_scale.h"

#include <algorithm>

namespace game {

void BoardPiece::ShowPicture(const engine::SpritePtr& sprite) {
  if (!_mainImage) return;
  _mainImage->SetSprite(sprite);
  _mainImage->SizeToPicture();
  const engine::Vec2 native = _mainImage->GetTransform().Size();
  _mainImage->GetTransform().SetSize(native * _sizeDeltaScaleUp);
  auto* scale = Get<DragDropItemScale>();
  if (!scale || native.x <= 0.f || native.y <= 0.f) return;
  const engine::Vec2 slot = GetTransform().Size();
  const float k = std::min(slot.x / native.x, slot.y / native.y);
  // The image already carries _sizeDeltaScaleUp, so it is divided out. A 400 x 200 picture at 0.5
  // is dragged at 200 x 100; for a 100 x 100 slot k is 0.25, and the drop scale 0.5 gives 100 x
  // 50.
  scale->SetupScale(1.f, k / _sizeDeltaScaleUp);
}

void BoardPiece::Rebind(float sizeDeltaScaleUp) {
  _sizeDeltaScaleUp = sizeDeltaScaleUp;
  _disposables.Dispose();
}

void BoardPiece::FollowUnlocked(engine::ObservableValue<bool>& unlocked) {
  unlocked.Subscribe([this](const bool& u) { HandleUnlocked(u); }).KeepIn(_disposables);
}

void BoardPiece::HandleUnlocked(bool unlocked) {
  if (unlocked) Object().SetActiveFlag(false);
}

void BoardPiece::HandleDropMatch() {
  // The flag is read at the moment of the drop, so clearing it silences a piece even in mid-drag.
  if (IsOnDragBoard().Value()) ReportMatch();
}

void BoardPiece::HandleDropNotMatch() {
  if (IsOnDragBoard().Value()) ReportMiss();
}

void BoardPiece::StartSetInDragBoard() {
  if (auto* scale = Get<DragDropItemScale>()) scale->ForceScalingBack();
}

void BoardPiece::PutOnDragBoard() {
  IsOnDragBoard().SetValue(true);
  // The scale component applies the drop scale only from its first frame on; a piece that is
  // shown on the board at once must not be drawn at the target's size until then.
  if (auto* scale = Get<DragDropItemScale>()) scale->ShowDropScale();
}

void BoardPiece::Start() {
  _dragDropItemMatch = Get<DragDropItemMatch>();
  if (!_dragDropItemMatch) return;
  _dragDropItemMatch->onDropMatch()
      .Subscribe([this] { HandleDropMatch(); })
      .KeepIn(matchListeners_);
  _dragDropItemMatch->onDropNotMatch()
      .Subscribe([this] { HandleDropNotMatch(); })
      .KeepIn(matchListeners_);
}

void BoardPiece::OnDestroyed() {
  // The handlers capture this, so both bags must be emptied before the piece is gone.
  matchListeners_.Dispose();
  _disposables.Dispose();
}

}  // namespace game
