// The grown-ups' corner's lock (on the main menu's area) and its panel.
#pragma once

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace game::scenes {

void MakeGrownUpsCorner(engine::Scene& scene, engine::SceneObject& menuArea);

}  // namespace game::scenes
