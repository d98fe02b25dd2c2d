// AnimalPartColorDragDropItem: a mode 2 piece, drawn in its place's colour from the moment it is
// bound.
#pragma once

#include "game/modes/parts/part_piece.h"

namespace game {

class AnimalPartColorDragDropItem : public PartPiece {
 protected:
  void BindTarget(PartTarget& target) override;
};

}  // namespace game
