#include "game/scenes/scenes.h"

namespace game::scenes {

// Laid out in a later step; the scene exists so that navigation to it works.
void BuildGameMode0(engine::Scene& scene) { scene.CreateObject("SceneRoot"); }

}  // namespace game::scenes
