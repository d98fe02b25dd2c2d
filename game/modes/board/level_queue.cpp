#include "game/modes/board/level_queue.h"

#include "engine/core/log.h"

#include "game/content/world_map_config.h"
#include "game/worldmap/world_map_controller.h"

namespace game {

std::shared_ptr<const WorldMapConfig> LoadSelectedLocation() {
  const std::string id = WorldMapController::SelectedWorldMap();
  engine::Log::Info("Load world map asset from path WorldMap/" + id);
  auto location = WorldMapConfig::Load(id);
  // A location that is not there (an edited or outdated settings file) leaves nothing to play.
  if (!location) engine::Log::Warning("No location '" + engine::Printable(id) + "' to play");
  return location;
}

std::size_t StartIndex(const std::vector<AnimalConfigPtr>& animals, const std::string& animalId) {
  for (std::size_t i = 0; i < animals.size(); ++i)
    if (animals[i] && animals[i]->AnimalId() == animalId) return i;
  return 0;
}

}  // namespace game
