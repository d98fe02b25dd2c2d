/*
 * Binds a piece to its place, following the place's part and unlocked state and giving the
 * distance matcher the object to measure against.
 */
#include "game/modes/mode1/part_piece.h"

#include "game/dragdrop/drag_drop_item_match_by_distance_to_target.h"

namespace game {

void PartPiece::Setup(PartTarget* data, float sizeDeltaScaleUp) {
  _sizeDeltaScaleUp = sizeDeltaScaleUp;
  // Ends the subscriptions to the previous place, which would otherwise go on changing this piece.
  _disposables.Dispose();
  _target = data;
  if (data) {
    data->AnimalPartData()
        .Subscribe([this](const AnimalPartConfig* const& p) { HandleUpdate(p); })
        .AddTo(_disposables);
    data->Unlocked().Subscribe([this](const bool& u) { HandleUnlocked(u); }).AddTo(_disposables);
    // Hook for subclasses, called only with a real place.
    BindTarget(*data);
  }
  if (auto* matcher = Get<DragDropItemMatchByDistanceToTarget>()) {
    matcher->dragTargetTransform = data ? &data->Object() : nullptr;
  }
}

void PartPiece::UpdateView(const AnimalPartConfig* animalPartData) {
  ShowPicture(animalPartData ? animalPartData->Sprite() : nullptr);
}

}  // namespace game
