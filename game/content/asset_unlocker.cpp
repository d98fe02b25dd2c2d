/*
 * Turns mode, location and animal ids into settings keys and reads or writes an integer under
 * them. The check and the unlock of each kind build their key through the same helper, so changing
 * a key's format makes flags already stored read as locked. Nothing is cached in this class: every
 * check asks the store again.
 */
#include "game/content/asset_unlocker.h"

#include "engine/store/prefs_store.h"

namespace game {

std::string AssetUnlocker::GetWorldAnimalUnlockKey(const std::string& gameMode,
                                                   const std::string& worldMapId,
                                                   const std::string& animalId) {
  // For example, mode "Game_Mode_0", location "Map_Home" and animal "Cat" give
  // "animal_unlocked:Game_Mode_0_Map_Home_Cat".
  return "animal_unlocked:" + gameMode + "_" + worldMapId + "_" + animalId;
}

std::string AssetUnlocker::GetWorldUnlockKey(const std::string& worldMapId) {
  return "world_unlocked:" + worldMapId;
}

bool AssetUnlocker::CheckAnimalUnlocked(const std::string& gameMode, const std::string& worldMapId,
                                        const std::string& animalId) {
  return engine::Prefs().GetInt(GetWorldAnimalUnlockKey(gameMode, worldMapId, animalId), 0) > 0;
}

void AssetUnlocker::UnlockAnimal(const std::string& gameMode, const std::string& worldMapId,
                                 const std::string& animalId) {
  engine::PrefsStore& prefs = engine::Prefs();
  prefs.SetInt(GetWorldAnimalUnlockKey(gameMode, worldMapId, animalId), 1);
  prefs.Save();
}

bool AssetUnlocker::CheckWorldUnlocked(const std::string& worldMapId) {
  return engine::Prefs().GetInt(GetWorldUnlockKey(worldMapId), 0) > 0;
}

void AssetUnlocker::UnlockWorld(const std::string& worldMapId) {
  engine::PrefsStore& prefs = engine::Prefs();
  prefs.SetInt(GetWorldUnlockKey(worldMapId), 1);
  prefs.Save();
}

}  // namespace game
