#include "game/scenes/menu_layout.h"
#include "game/scenes/scenes.h"

namespace game::scenes {

// Laid out in a later step; the scene exists so that navigation to it works, and already starts
// up like every scene and plays its music.
void BuildGameMode2(engine::Scene& scene) {
  AddSceneServices(scene, "Music/play.ogg");
  scene.CreateObject("SceneRoot");
  MakeInGameMenu(scene);
}

}  // namespace game::scenes
