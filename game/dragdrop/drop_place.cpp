/*
 * Tests taps against the area's world rectangle, which also supplies the centre for comparing
 * places.
 */
#include "game/dragdrop/drop_place.h"

namespace game {

bool DropPlace::Contains(engine::Vec2 screen) const {
  return Area().GetTransform().WorldRect().Contains(screen);
}

engine::Vec2 DropPlace::AreaCentre() const { return Area().GetTransform().WorldRect().Center(); }

}  // namespace game
