// What the modes' task loaders share: the selected location and where its run starts.
#pragma once

#include "game/content/animal_config.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class WorldMapConfig;

/// Logs "Load world map asset from path WorldMap/<id>" for the selected location and loads it;
/// null when it does not exist.
std::shared_ptr<const WorldMapConfig> LoadSelectedLocation();

/// The index of the first animal whose id is `animalId` (exact; empty entries never match), or 0.
std::size_t StartIndex(const std::vector<AnimalConfigPtr>& animals, const std::string& animalId);

}  // namespace game
