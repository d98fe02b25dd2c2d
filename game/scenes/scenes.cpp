/*
 * Gives scenes their common objects and ties each scene name to its builder. Builders such as
 * BuildMainMenu call AddSceneServices before laying out their own objects; RegisterAll passes the
 * builders on as functions.
 */
#include "game/scenes/scenes.h"

#include "engine/store/resource_store.h"

#include "game/app/background_sound_play_trigger.h"
#include "game/app/loading_canvas.h"
#include "game/app/scene_startup.h"
#include "game/scenes/menu_layout.h"

namespace game::scenes {

void AddSceneServices(engine::Scene& scene, const std::string& music) {
  scene.CreateObject("SceneStartup").Add<SceneStartup>();
  scene.CreateObject("Music").Add<BackgroundSoundPlayTrigger>().Configure(
      engine::Resources().LoadClip(music), 0.6f);
  MakeLoadingCanvas(scene);
  scene.CreateObject("CloseLoadingCanvasOnStart").Add<CloseLoadingCanvasOnStart>();
}

void RegisterAll(engine::SceneManager& manager) {
  manager.Register("Entry", BuildEntry);
  // The same name is held by kFirstScene, so the two must change together.
  manager.Register("Main_Menu", BuildMainMenu);
  // PrepareWorldMap is also called by the main menu itself once it starts.
  manager.Register("World_Map", BuildWorldMap, PrepareWorldMap);
  manager.Register("Game_Mode_0", BuildGameMode0, PrepareBoardScene);
  manager.Register("Game_Mode_1", BuildGameMode1, PrepareBoardScene);
  manager.Register("Game_Mode_2", BuildGameMode2, PrepareBoardScene);
}

}  // namespace game::scenes
