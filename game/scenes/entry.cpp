#include "game/app/simple_game_entry.h"
#include "game/scenes/scenes.h"

namespace game::scenes {

// The first scene: opens the default game mode for the selected location.
void BuildEntry(engine::Scene& scene) {
  AddSceneServices(scene, "Music/menu.ogg");
  scene.CreateObject("GameEntry").Add<SimpleGameEntry>();
}

}  // namespace game::scenes
