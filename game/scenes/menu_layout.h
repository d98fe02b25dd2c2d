// The pieces of layout that the menus share between scenes: the loading curtain every scene
// carries, the in-game menu of the game-mode scenes, picture buttons and standing figures.
#pragma once

#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/skeleton/skeleton_view.h"
#include "engine/ui/button.h"

#include "game/menus/setting_canvas_controller.h"

#include <string>

namespace game::scenes {

/// The curtain on its own canvas above everything, hidden; the first one built stays for the
/// whole process, later ones remove themselves.
void MakeLoadingCanvas(engine::Scene& scene);

/// The settings button at the top right and its pop-up panel (continue, home, level) on a canvas
/// above the play area. The panel's backdrop takes every touch meant for the board while it shows.
SettingCanvasController& MakeInGameMenu(engine::Scene& scene);

/// A picture that is a button with the click sound; the picture keeps its aspect.
engine::Button& MakePictureButton(engine::SceneObject& parent, const std::string& name,
                                  const std::string& sprite, engine::Vec2 center,
                                  engine::Vec2 size);

/// A skeletal figure standing on its feet at `feet`, which never takes a touch.
engine::SkeletonView& MakeStandingFigure(engine::SceneObject& parent, const std::string& name,
                                         const std::string& skeleton, engine::Vec2 feet);

}  // namespace game::scenes
