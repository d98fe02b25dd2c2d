// FoundAnimals: what the child has found so far, read from the progress the game already stores
// (the animal flags of AssetUnlocker), so that starting over clears it too.
#pragma once

#include "game/content/world_map_config.h"

#include <string>
#include <vector>

namespace game {

class FoundAnimals {
 public:
  /// The locations in map order: the first one and every one its nextLevelMapId chain reaches,
  /// each once.
  static std::vector<WorldMapConfigPtr> Locations();
  /// True when `animalId` of `worldMapId` was completed in any of the three game modes.
  static bool Found(const std::string& worldMapId, const std::string& animalId);
  /// The ids of Locations(), read from the locations' own files without loading their animals
  /// (whose pictures and sounds the browser build may still be fetching).
  static std::vector<std::string> LocationIds();
  /// True when every animal of every location was completed in `gameMode` (a game-mode scene
  /// name); false when there are no locations. It reads only the locations' own files, as
  /// LocationIds does.
  static bool ModeFinished(const std::string& gameMode);

  FoundAnimals() = delete;
};

}  // namespace game
