/*
 * Keeps the selected location and game mode in shared records and runs the world map scene around
 * them. On start it sets the lock states, then restores the selection; a later selection moves the
 * figure and opens the location panel after a delay. If the location's content is not in, the
 * panel waits for it behind the curtain. Entering a game or going back leaves the scene. Each
 * selection is also written to the preferences, from which the next start restores it.
 */
#include "game/worldmap/world_map_controller.h"

#include "engine/async/awaitables.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/store/content_packages.h"
#include "engine/store/prefs_store.h"
#include "engine/ui/button.h"

#include "game/app/loading_canvas.h"
#include "game/app/scene_loader.h"
#include "game/constants/app_constants.h"
#include "game/constants/drag_animal_part_game_constants.h"
#include "game/content/asset_unlocker.h"
#include "game/content/content_id.h"
#include "game/worldmap/location_on_map.h"
#include "game/worldmap/select_location_canvas.h"

#include <memory>

namespace game {
namespace {

/// The world map's design rule: the first 101 locations (indices 0 to 100) show unlocked always.
constexpr std::size_t kAlwaysUnlockedUpTo = 100;
/// The walk starts once the curtain that brought the child here has closed.
constexpr double kCurtainCloseWait = 2.0;
// Counted from the start of the walk, not from its end.
constexpr double kOpenPanelDelay = 1.0;

}  // namespace

// The selection records.

std::string WorldMapController::SelectedWorldMap() {
  // An empty record means nothing has been selected yet, so callers get the default location.
  const std::string& id = TheRecords()._selectedWorldMap;
  return id.empty() ? std::string(AppConstants::DefaultWorldMap) : id;
}

void WorldMapController::SetSelectedWorldMap(std::string selectedWorldMap) {
  TheRecords()._selectedWorldMap = std::move(selectedWorldMap);
  engine::PrefsStore& prefs = engine::Prefs();
  // Read back from the record, because the argument has been moved from.
  prefs.SetString(SelectedLocationKey, TheRecords()._selectedWorldMap);
  prefs.Save();
}

std::string WorldMapController::DesiredGameScene() {
  const std::string& scene = TheRecords()._desiredGameScene;
  return scene.empty() ? std::string(AppConstants::DefaultGameModeSceneName) : scene;
}

// The world map component.

void WorldMapController::Configure(Def def) {
  _backButton = def.backButton;
  _locations = std::move(def.locations);
  _playerPresent = def.playerPresent;
  _selectLocationCanvas = def.selectLocationCanvas;
}

void WorldMapController::Start() {
  if (_backButton) engine::KeepIn(_backButton->OnClick().Subscribe([this] { Back(); }), *this);
  // Must come before LoadSelectedLocation, which reads the lock states to decide whether the
  // stored location may be selected.
  LoadLocationUnlockStates();
  LoadSelectedLocation();
}

void WorldMapController::LoadLocationUnlockStates() {
  if (_locations.empty()) return;
  if (_locations[0]) _locations[0]->Unlocked() = true;
  for (std::size_t i = 1; i < _locations.size(); ++i) {
    LocationOnMap* location = _locations[i].Get();
    if (!location) continue;
    // This answer decides from index 101 on; up to index 100 the next line overrides it.
    location->Unlocked() = AssetUnlocker::CheckWorldUnlocked(location->MapId());
    if (i <= kAlwaysUnlockedUpTo) location->Unlocked() = true;
  }
}

void WorldMapController::LoadSelectedLocation() {
  // Copied before any selection is made, because SetCurrentLocation overwrites this key.
  const std::string stored =
      engine::Prefs().GetString(SelectedLocationKey, AppConstants::DefaultWorldMap);
  if (_locations.empty()) return;
  // An edited settings file may hold anything here. The selection below replaces it (and saves),
  // so the warning is given once.
  if (!stored.empty() && !IsPlainId(stored)) {
    engine::Log::Warning("Refused location id \"" + stored + "\" stored under " +
                         SelectedLocationKey +
                         ": a location id is a plain name (letters, digits, _ and -); the first "
                         "location is selected.");
  }
  // Null when no location on this map has the id; the callers then fall back or skip.
  auto byId = [this](const std::string& id) -> LocationOnMap* {
    for (const auto& l : _locations)
      if (l && l->MapId() == id) return l.Get();
    return nullptr;
  };
  LocationOnMap* target = byId(stored);
  if (!target) target = _locations[0].Get();
  if (!TheRecords().oldWorldMap.empty()) {
    // The first selection places the figure without a walk, so selecting the old location first
    // makes the selection below walk from there. If both are the same place, the figure stays but
    // the panel still opens.
    if (LocationOnMap* old = byId(TheRecords().oldWorldMap)) SetCurrentLocation(old);
    // Cleared so that the change of location is shown once, not on each later visit to the map.
    TheRecords().oldWorldMap.clear();
  }
  // A stored location that is locked gives way to the first one.
  SetCurrentLocation(target && target->Unlocked().Value() ? target : _locations[0].Get());
}

void WorldMapController::SetCurrentLocation(LocationOnMap* location) {
  _selectedLocation = location;
  if (!location) return;
  SetSelectedWorldMap(location->MapId());
  // False for the first selection in this scene, which just puts the figure in place. Later ones
  // walk and open the panel.
  if (_isNotFirstTimeLoadLocation) {
    engine::WantContent(location->MapId());  // on its way while the figure walks
    OpenLocationCanvas();
  } else {
    if (_playerPresent && location->StandPoint())
      _playerPresent->GetTransform().SetPosition(location->StandPoint()->GetTransform().Position());
    _isNotFirstTimeLoadLocation = true;
  }
}

void WorldMapController::OpenLocationCanvas() {
  // Drops a walk or panel still pending for an earlier choice, so quick taps on several locations
  // leave one routine running.
  StopRoutine("DoDelayOpenLocationCanvas");
  StartRoutine("DoDelayOpenLocationCanvas", DoDelayOpenLocationCanvas());
}

engine::AsyncOp<> WorldMapController::DoDelayOpenLocationCanvas() {
  // With the curtain on screen the panel comes after 2 + 1 = 3 seconds, otherwise after 1.
  if (LoadingCanvas* curtain = LoadingCanvas::Instance(); curtain && curtain->OnScreen())
    co_await engine::Delay(kCurtainCloseWait);
  if (_selectedLocation && _selectedLocation->StandPoint())
    PlayMoveAnimationToNewLocation(_selectedLocation->StandPoint()->GetTransform().Position());
  co_await engine::Delay(kOpenPanelDelay);
  OpenPanel();
}

void WorldMapController::PlayMoveAnimationToNewLocation(engine::Vec2 position) {
  // A walk still under way ends here, so two tweens never pull the figure to different places.
  _moveTweener.Stop();
  if (!_playerPresent) return;
  _moveTweener = engine::Tween::Move(
      *_playerPresent, position, DragAnimalPartGameConstants::MoveTimeWhenChangeLocationOnWorldMap);
}

void WorldMapController::OpenPanel() {
  if (!_selectedLocation || !_selectLocationCanvas) return;
  // The panel lists the animals from the config, so it is not opened until the content is in. The
  // routine calls OpenPanel again after the wait.
  if (!engine::ContentIn(_selectedLocation->MapId())) {
    StopRoutine("OpenPanelWhenContentIn");
    StartRoutine("OpenPanelWhenContentIn", OpenPanelWhenContentIn());
    return;
  }
  _selectLocationCanvas->Open(_selectedLocation->RefConfig());
}

// The location's animals have not arrived yet: the curtain covers the map until they are in.
engine::AsyncOp<> WorldMapController::OpenPanelWhenContentIn() {
  // A copy, because the selection may change during the wait while the log line still has to name
  // the location waited for.
  const std::string id = _selectedLocation->MapId();
  auto wait = WaitForContentBehindCurtain({id});
  const bool waited = co_await wait;
  engine::Log::Info("World map: the content of " + id + " is in");
  // Opened before the curtain closes, so the panel is already there when the map comes back into
  // view.
  OpenPanel();
  if (!waited) co_return;
  auto close = CloseCurtain();
  co_await close;
}

void WorldMapController::TrySelect(LocationOnMap* location) {
  if (!location) return;
  // Tapping the location already selected skips the walk and the delay and goes straight to the
  // panel.
  if (location != _selectedLocation.Get()) {
    if (!location->Unlocked().Value()) {
      engine::Log::Info("Cannot change location because it 's locked");
      return;
    }
    engine::Log::Info("Change location success");
    SetCurrentLocation(location);
    return;
  }
  OpenPanel();
}

void WorldMapController::LoadCurrentGame() {
  // Further taps on the enter button or an animal are ignored once the switch has begun.
  if (_isEnterScene) return;
  StartRoutine("DoEnterScene", EnterSceneBehindCurtain(DesiredGameScene(), true));
  _isEnterScene = true;
}

void WorldMapController::Back() {
  SceneLoader::Load(std::make_shared<SceneDefine>("Main_Menu"), true);
}

}  // namespace game
