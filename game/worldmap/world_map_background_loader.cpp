#include "game/worldmap/world_map_background_loader.h"

#include "game/content/world_map_config.h"
#include "game/worldmap/world_map_controller.h"

namespace game {

// When the scene is built, so its first frame already shows the location behind the board.
void WorldMapBackgroundLoader::OnCreated() {
  const auto location = WorldMapConfig::Load(WorldMapController::SelectedWorldMap());
  if (!location || !location->GameplayBackground()) return;
  for (auto& image : _backgroundImages)
    if (image) image->SetSprite(location->GameplayBackground());
}

}  // namespace game
