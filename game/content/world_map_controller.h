// WorldMapController: the world map scene's controller. This header holds the process-wide
// selection records that the menus, the world map, the location panel, the next-location step and
// the game-mode scenes share; they work without any world map scene. The world map component's
// behaviour is added to this class later, beside these records, without moving them.
#pragma once

#include <string>

namespace game {

/// Empty strings stand for "not set" (null): every record starts empty in each process.
class WorldMapController {
 public:
  /// The AnimalId chosen in the location panel; the task loaders start their queue there.
  static const std::string& SelectedStartAnimal() { return _selectedStartAnimal; }
  static void SetSelectedStartAnimal(std::string animalId) {
    _selectedStartAnimal = std::move(animalId);
  }

  /// The selected location's MapId, or "Map_Home" when none was selected in this process. It never
  /// reads the settings store: a location stored by an earlier run counts only once something in
  /// this run passes it to SetSelectedWorldMap.
  static std::string SelectedWorldMap();
  /// Records the location and persists it as a string under "SelectedLocationKey", saved at once.
  static void SetSelectedWorldMap(std::string selectedWorldMap);

  /// The MapId of the location just finished, for the map's walk from it; empty once used.
  static const std::string& OldWorldMapForShowChangeMapAnimation() { return _oldWorldMap; }
  static void SetOldWorldMapForShowChangeMapAnimation(std::string mapId) {
    _oldWorldMap = std::move(mapId);
  }

  /// The game-mode scene to open, or "Game_Mode_0" when none is recorded.
  static std::string DesiredGameScene();
  /// Records the scene name; nothing is persisted.
  static void SetDesiredGameScene(std::string desiredGameScene) {
    _desiredGameScene = std::move(desiredGameScene);
  }
  /// The recorded scene name itself; the in-game menu writes it directly.
  static inline std::string _desiredGameScene;

 private:
  /// Settings key of the persisted selection.
  static constexpr const char* SelectedLocationKey = "SelectedLocationKey";

  static inline std::string _selectedWorldMap;
  static inline std::string _selectedStartAnimal;
  static inline std::string _oldWorldMap;
};

}  // namespace game
