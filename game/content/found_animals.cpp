/*
 * Follows the chain of locations from AppConstants::DefaultWorldMap through each nextLevelMapId
 * and asks AssetUnlocker which of their animals are completed. Locations() walks it with whole
 * WorldMapConfig assets, while LocationIds() walks the raw JSON through LocationFile(), which lets
 * ModeFinished() judge a mode without loading an animal. Both walks end at the first location that
 * does not load or that repeats.
 */
#include "game/content/found_animals.h"

#include "engine/core/log.h"
#include "engine/store/resource_store.h"

#include "game/constants/app_constants.h"
#include "game/content/asset_unlocker.h"

#include <nlohmann/json.hpp>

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

namespace {

/// A location's own file, or null (a missing one says nothing, as WorldMapConfig::Load).
std::shared_ptr<const nlohmann::json> LocationFile(const std::string& id) {
  if (id.empty()) return nullptr;
  engine::LoadError error;
  auto file = engine::Resources().LoadJson("WorldMap/" + id, error);
  // ModeFinished() reads each file twice, so a failure the store already holds is not logged
  // again.
  if (error.status == engine::LoadStatus::Malformed || error.status == engine::LoadStatus::Refused)
    if (!error.cached) engine::Log::Error(error.message);
  return file && file->is_object() ? file : nullptr;
}

}  // namespace

std::vector<std::string> FoundAnimals::LocationIds() {
  std::vector<std::string> chain;
  for (std::string id = AppConstants::DefaultWorldMap;;) {
    const auto file = LocationFile(id);
    // A chain that comes back on itself ends where it would repeat.
    if (!file || std::find(chain.begin(), chain.end(), id) != chain.end()) break;
    chain.push_back(id);
    const auto next = file->find("nextLevelMapId");
    // A missing or non-string next id becomes empty, for which LocationFile() returns null and the
    // walk ends.
    id = next != file->end() && next->is_string() ? next->get<std::string>() : "";
  }
  return chain;
}

bool FoundAnimals::ModeFinished(const std::string& gameMode) {
  const std::vector<std::string> locations = LocationIds();
  if (locations.empty()) return false;
  for (const std::string& location : locations) {
    // LocationIds() lists only ids whose file loaded as an object, so the pointer is used without
    // a test.
    const auto file = LocationFile(location);
    const auto animals = file->find("animals");
    // A location without an animals array has nothing to complete and does not hold the mode back.
    if (animals == file->end() || !animals->is_array()) continue;
    for (const nlohmann::json& animal : *animals)
      if (animal.is_string() &&
          !AssetUnlocker::CheckAnimalUnlocked(gameMode, location, animal.get<std::string>()))
        return false;
  }
  return true;
}

}  // namespace game
