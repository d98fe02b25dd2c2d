/*
 * Getters substitute a default while their static record is empty; the location setter also writes
 * its record to the settings store.
 */
#include "game/content/world_map_controller.h"

#include "engine/store/prefs_store.h"

#include "game/constants/app_constants.h"

namespace game {

std::string WorldMapController::SelectedWorldMap() {
  return _selectedWorldMap.empty() ? std::string(AppConstants::DefaultWorldMap) : _selectedWorldMap;
}

void WorldMapController::SetSelectedWorldMap(std::string selectedWorldMap) {
  _selectedWorldMap = std::move(selectedWorldMap);
  engine::PrefsStore& prefs = engine::Prefs();
  // Reads the member because the parameter has been moved from; an empty string is stored too, and
  // SelectedWorldMap then returns the default.
  prefs.SetString(SelectedLocationKey, _selectedWorldMap);
  prefs.Save();
}

std::string WorldMapController::DesiredGameScene() {
  return _desiredGameScene.empty() ? std::string(AppConstants::DefaultGameModeSceneName)
                                   : _desiredGameScene;
}

}  // namespace game
