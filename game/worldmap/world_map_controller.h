// WorldMapController: the world map scene's controller, and the process-wide selection records
// that the menus, the world map, the location panel, the next-location step and the game-mode
// scenes share. The records are its static members and work without any world map scene; the
// component places the player figure, walks it to tapped locations and opens the panel.
#pragma once

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace game {

class LocationOnMap;
class SelectLocationCanvas;

/// Empty strings stand for "not set" (null): every record starts empty in each process.
class WorldMapController : public engine::Component {
 public:
  struct Def {
    engine::Ref<engine::Button> backButton;
    std::vector<engine::Ref<LocationOnMap>> locations;  ///< in map order; 0 is always unlocked
    engine::Ref<engine::SceneObject> playerPresent;
    engine::Ref<SelectLocationCanvas> selectLocationCanvas;
  };
  WorldMapController() = default;
  explicit WorldMapController(Def def) { Configure(std::move(def)); }
  void Configure(Def def);

  /// The reaction to a tap on a location: walk there and open its panel, or log a locked tap.
  void TrySelect(LocationOnMap* location);
  /// Makes `location` the selection and persists it; the first one set only places the figure.
  void SetCurrentLocation(LocationOnMap* location);
  void LoadLocationUnlockStates();
  void LoadSelectedLocation();
  /// Walks the figure to the selected location, waits, then opens its panel.
  void OpenLocationCanvas();
  void PlayMoveAnimationToNewLocation(engine::Vec2 position);
  /// Opens the desired game-mode scene behind the curtain, once.
  void LoadCurrentGame();
  void EnterGame() { LoadCurrentGame(); }
  /// Back to the main menu at once.
  void Back();
  LocationOnMap* SelectedLocation() const { return _selectedLocation.Get(); }

  /// The AnimalId chosen in the location panel; the task loaders start their queue there.
  static const std::string& SelectedStartAnimal() { return TheRecords().selectedStartAnimal; }
  static void SetSelectedStartAnimal(std::string animalId) {
    TheRecords().selectedStartAnimal = std::move(animalId);
  }

  /// The selected location's MapId, or "Map_Home" when none was selected in this process. It never
  /// reads the settings store: a location stored by an earlier run counts only once something in
  /// this run passes it to SetSelectedWorldMap.
  static std::string SelectedWorldMap();
  /// Records the location and persists it as a string under "SelectedLocationKey", saved at once.
  static void SetSelectedWorldMap(std::string selectedWorldMap);

  /// The MapId of the location just finished, for the map's walk from it; empty once used.
  static const std::string& OldWorldMapForShowChangeMapAnimation() {
    return TheRecords().oldWorldMap;
  }
  static void SetOldWorldMapForShowChangeMapAnimation(std::string mapId) {
    TheRecords().oldWorldMap = std::move(mapId);
  }

  /// The game-mode scene to open, or "Game_Mode_0" when none is recorded.
  static std::string DesiredGameScene();
  /// Records the scene name; nothing is persisted.
  static void SetDesiredGameScene(std::string desiredGameScene) {
    TheRecords()._desiredGameScene = std::move(desiredGameScene);
  }

  /// Settings key of the persisted selection.
  static constexpr const char* SelectedLocationKey = "SelectedLocationKey";

 protected:
  void Start() override;

 private:
  engine::AsyncOp<> DoDelayOpenLocationCanvas();
  /// Opens the selected location's panel, once its content is in.
  void OpenPanel();
  engine::AsyncOp<> OpenPanelWhenContentIn();

  // The selection records, held by the running engine (Engine::RunState), so every run starts
  // with all of them empty ("not set"); only the selected location outlives the process, through
  // SelectedLocationKey.
  struct Records {
    std::string _selectedWorldMap;
    std::string _desiredGameScene;
    std::string selectedStartAnimal;
    std::string oldWorldMap;
  };
  static Records& TheRecords() { return engine::Engine::Current().RunState<Records>(); }

  engine::Ref<engine::Button> _backButton;
  std::vector<engine::Ref<LocationOnMap>> _locations;
  engine::Ref<engine::SceneObject> _playerPresent;
  engine::Ref<SelectLocationCanvas> _selectLocationCanvas;
  engine::Ref<LocationOnMap> _selectedLocation;
  bool _isNotFirstTimeLoadLocation = false;
  engine::Tween _moveTweener;
  bool _isEnterScene = false;
};

}  // namespace game
