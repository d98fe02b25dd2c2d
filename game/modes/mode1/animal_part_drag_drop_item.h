// AnimalPartDragDropItem: a mode 1 piece, the part in its own colours.
#pragma once

#include "game/modes/parts/part_piece.h"

namespace game {

class AnimalPartDragDropItem : public PartPiece {};

}  // namespace game
