#include "game/scenes/scenes.h"

namespace game::scenes {

// Laid out in a later step; the scene exists so that navigation to it works, and already starts
// up like every scene and plays its music.
void BuildMainMenu(engine::Scene& scene) {
  AddSceneServices(scene, "Music/menu.ogg");
  scene.CreateObject("SceneRoot");
}

}  // namespace game::scenes
