// The player's progress: which locations are unlocked and which animals are completed, per game
// mode and location, kept as integer flags in the settings store.
#pragma once

#include <string>

namespace game {

/// Static progress flags in engine::Prefs(). A flag reads as set when its integer (default 0) is
/// greater than 0. Every unlock saves the store at once. Nothing ever clears a flag.
class AssetUnlocker {
 public:
  AssetUnlocker() = delete;

  /// "animal_unlocked:" + gameMode + "_" + worldMapId + "_" + animalId.
  static std::string GetWorldAnimalUnlockKey(const std::string& gameMode,
                                             const std::string& worldMapId,
                                             const std::string& animalId);
  /// "world_unlocked:" + worldMapId.
  static std::string GetWorldUnlockKey(const std::string& worldMapId);
  /// True when the animal was completed in that game-mode scene and location.
  static bool CheckAnimalUnlocked(const std::string& gameMode, const std::string& worldMapId,
                                  const std::string& animalId);
  /// Stores 1 at the animal key and saves.
  static void UnlockAnimal(const std::string& gameMode, const std::string& worldMapId,
                           const std::string& animalId);
  static bool CheckWorldUnlocked(const std::string& worldMapId);
  /// Stores 1 at the location key and saves.
  static void UnlockWorld(const std::string& worldMapId);
};

}  // namespace game
