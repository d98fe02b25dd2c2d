/*
 * Turns the unlock value into the lock icon and tint, and a tap into a request to the map
 * controller. The button reacts while locked too; WorldMapController::TrySelect does the refusing.
 */
#include "game/worldmap/location_on_map.h"

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

#include "game/worldmap/world_map_controller.h"

namespace game {

void LocationOnMap::Start() {
  engine::KeepIn(unlocked_.Subscribe([this](const bool& unlocked) {
    if (_lock) _lock->SetActiveFlag(!unlocked);
    if (auto* image = Get<engine::Image>())
      image->SetColor(unlocked ? engine::Color::White() : lockedColor);
  }),
                 *this);
  if (auto* button = Get<engine::Button>()) {
    engine::KeepIn(button->OnClick().Subscribe([this] {
      if (auto* map = GetEngine().Scenes().FindComponent<WorldMapController>())
        map->TrySelect(this);
    }),
                   *this);
  }
}

}  // namespace game
