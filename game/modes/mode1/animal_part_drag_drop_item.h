// AnimalPartDragDropItem: a mode 1 piece; reports its drops to the scene's mode 1 board.
#pragma once

#include "game/modes/mode1/part_piece.h"

namespace game {

class AnimalPartDragDropItem : public PartPiece {
 protected:
  void ReportMatch() override;
  void ReportMiss() override;
};

}  // namespace game
