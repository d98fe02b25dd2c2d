/*
 * Waits for the game controller's completion signal, then runs a routine that celebrates, settles
 * where the world map goes next and switches scene behind the curtain. The outcome travels through
 * WorldMapController's static setters, not through arguments. LoadNextMap chooses between the main
 * menu, the next location and staying at the present one; EnterScene makes the switch.
 */
#include "game/worldmap/load_next_map_level_on_game_completed.h"

#include "engine/async/async_op.h"
#include "engine/core/engine.h"

#include "game/app/loading_canvas.h"
#include "game/app/scene_loader.h"
#include "game/characters/celebration.h"
#include "game/content/asset_unlocker.h"
#include "game/content/world_map_config.h"
#include "game/worldmap/world_map_controller.h"

namespace game {

void LoadNextMapLevelOnGameCompleted::OnCreated() {
  _gameController = Get<TaskQueueGameController>();
}

void LoadNextMapLevelOnGameCompleted::Start() {
  if (_gameController)
    completed_ = _gameController->OnGameCompleted.Subscribe(
        [this] { StartRoutine("CelebrateAndLeave", CelebrateAndLeave()); });
}

engine::AsyncOp<> LoadNextMapLevelOnGameCompleted::CelebrateAndLeave() {
  const auto current = WorldMapConfig::Load(WorldMapController::SelectedWorldMap());
  Celebration* celebration = GetEngine().Scenes().FindComponent<Celebration>();
  if (current && celebration) {
    // Last means that the next id loads no config, the same test that sends LoadNextMap to the
    // main menu.
    const bool lastLocation = !WorldMapConfig::Load(current->NextLevelMapId());
    auto play = celebration->Play(current->Animals(), lastLocation);
    co_await play;
  }
  // Reached even without a config or a celebration. Keep it the last step: EnterScene stops all
  // routines, this one included.
  LoadNextMap();
}

void LoadNextMapLevelOnGameCompleted::OnDestroyed() { completed_.Dispose(); }

void LoadNextMapLevelOnGameCompleted::LoadNextMap() {
  const auto current = WorldMapConfig::Load(WorldMapController::SelectedWorldMap());
  const auto next = current ? WorldMapConfig::Load(current->NextLevelMapId()) : nullptr;
  if (!next) {
    WorldMapController::SetDesiredGameScene(SceneBeingPlayed());
    EnterScene("Main_Menu");
    return;
  }
  if (!AssetUnlocker::CheckWorldUnlocked(next->MapId()) && next->IsAutoUnlock())
    AssetUnlocker::UnlockWorld(next->MapId());
  // The map places the figure here first, then walks it to the selected location.
  WorldMapController::SetOldWorldMapForShowChangeMapAnimation(current->MapId());
  // Asked again because the unlock above may have changed the answer. If the location stays
  // locked, the selection is left as it was.
  if (AssetUnlocker::CheckWorldUnlocked(next->MapId())) {
    WorldMapController::SetSelectedWorldMap(next->MapId());
    // The next game in the new location starts at its first animal.
    WorldMapController::SetSelectedStartAnimal("");
  } else {
    WorldMapController::SetDesiredGameScene(SceneBeingPlayed());
  }
  EnterScene("World_Map");
}

void LoadNextMapLevelOnGameCompleted::EnterScene(const std::string& sceneName) {
  StopAllRoutines();
  StartRoutine("DoEnterScene", EnterSceneBehindCurtain(sceneName, false));
}

}  // namespace game
