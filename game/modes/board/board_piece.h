// BoardPiece: what every draggable piece of a board shares. It listens to its matcher and reports
// each drop made while it lies on the drag board to the board being played
// (BoardController::Current; ReportMatch, ReportMiss), hides for good when its target is unlocked,
// and shows its picture at the target's size while dragged and fitted into its own rectangle on the
// board.
#pragma once

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/sprite.h"
#include "engine/reactive/subscription_bag.h"
#include "engine/ui/image.h"

#include "game/dragdrop/drag_drop_item.h"

namespace game {

class DragDropItemMatch;

class BoardPiece : public DragDropItem {
 public:
  void HandleUnlocked(bool unlocked);
  void HandleDropMatch();
  void HandleDropNotMatch();
  /// Shrinks the piece to its drop scale in 0.5 s (when it has a scale component).
  void StartSetInDragBoard();
  /// Puts the piece on the drag board where it lies, already at its drop scale.
  void PutOnDragBoard();

  /// Template value: the piece's picture, a child element.
  void SetMainImage(engine::Image* image) { _mainImage = image; }
  engine::Image* MainImage() const { return _mainImage.Get(); }

 protected:
  void Start() override;
  void OnDestroyed() override;

  /// A drop on the piece's own target / anywhere else, while the piece is on the drag board.
  virtual void ReportMatch() = 0;
  virtual void ReportMiss() = 0;

  /// Shows `sprite` at its picture size times `sizeDeltaScaleUp` (the target's size), and sets
  /// the drag and drop scales: 1 while dragged, the largest fit into the piece's rectangle on the
  /// board.
  void ShowPicture(const engine::SpritePtr& sprite);
  /// Starts binding the piece to a target: keeps `sizeDeltaScaleUp` and drops every
  /// subscription to the earlier one.
  void Rebind(float sizeDeltaScaleUp);
  /// Hides the piece for good once `unlocked` is true (at once when it already is).
  void FollowUnlocked(engine::ObservableValue<bool>& unlocked);

  engine::SubscriptionBag _disposables;
  float _sizeDeltaScaleUp = 1.f;

 private:
  engine::Ref<DragDropItemMatch> _dragDropItemMatch;
  engine::SubscriptionBag matchListeners_;
  engine::Ref<engine::Image> _mainImage;
};

}  // namespace game
