// PartPiece: the draggable piece of one part, bound to its own place. While the level starts it
// lies on the animal over its place at the place's size; on the drag board it is fitted into its
// slot. Its drops go to its scene's assembly board (mode 1's or mode 2's, whichever the scene
// holds). The modes add what else a piece takes from its place (BindTarget).
#pragma once

#include "game/modes/board/board_piece.h"
#include "game/modes/parts/part_target.h"

namespace game {

class PartPiece : public BoardPiece {
 public:
  PartTarget* Target() const { return target_.Get(); }

  /// Binds the piece to `data` (dropping every subscription to an earlier place): the piece
  /// shows the part and is hidden once the place is unlocked, both at once.
  void Setup(PartTarget* data, float sizeDeltaScaleUp = 1.f);
  void UpdateView(const AnimalPartConfig* animalPartData);
  void HandleUpdate(const AnimalPartConfig* animalPartData) { UpdateView(animalPartData); }

 protected:
  /// Further subscriptions to the new place, into `_disposables`.
  virtual void BindTarget(PartTarget&) {}
  void ReportMatch() override;
  void ReportMiss() override;

 private:
  engine::Ref<PartTarget> target_;
};

}  // namespace game
