// PaintedPicture: the animal's full picture as the child painted it: every part's paint variant
// (its sprite without one) multiplied by its colour, laid at its position.
#pragma once

#include "engine/core/math.h"
#include "engine/core/sprite.h"

#include "game/content/animal_config.h"

#include <vector>

namespace game {

/// `colors[i]` paints the i-th part that has a sprite (the order the board creates places in);
/// parts beyond the list stay untinted. Null when the animal has no full picture. The pixels are
/// painted when first needed (and again if a renderer let them go), from the parts' pictures.
engine::SpritePtr PaintedPicture(const AnimalConfig& animal,
                                 const std::vector<engine::Color>& colors);

}  // namespace game
