#include "game/content/found_animals.h"

#include "game/constants/app_constants.h"
#include "game/content/asset_unlocker.h"

#include <algorithm>

namespace game {

std::vector<WorldMapConfigPtr> FoundAnimals::Locations() {
  std::vector<WorldMapConfigPtr> chain;
  for (auto location = WorldMapConfig::Load(AppConstants::DefaultWorldMap); location;
       location = WorldMapConfig::Load(location->NextLevelMapId())) {
    // A chain that comes back on itself ends where it would repeat.
    const bool seen = std::any_of(chain.begin(), chain.end(), [&](const WorldMapConfigPtr& l) {
      return l->MapId() == location->MapId();
    });
    if (seen) break;
    chain.push_back(location);
  }
  return chain;
}

bool FoundAnimals::Found(const std::string& worldMapId, const std::string& animalId) {
  using S = AppConstants::Scenes;
  for (const S mode : {S::Game_Mode_0, S::Game_Mode_1, S::Game_Mode_2})
    if (AssetUnlocker::CheckAnimalUnlocked(std::string(AppConstants::SceneName(mode)), worldMapId,
                                           animalId))
      return true;
  return false;
}

bool FoundAnimals::ModeFinished(const std::string& gameMode) {
  const std::vector<WorldMapConfigPtr> locations = Locations();
  if (locations.empty()) return false;
  for (const WorldMapConfigPtr& location : locations)
    for (const AnimalConfigPtr& animal : location->Animals())
      if (animal &&
          !AssetUnlocker::CheckAnimalUnlocked(gameMode, location->MapId(), animal->AnimalId()))
        return false;
  return true;
}

}  // namespace game
