// The game's scenes as an editor would hold them: one builder per scene, registered by name.
#pragma once

#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"

#include <string>

namespace game::scenes {

/// The scene the game opens first.
inline constexpr const char* kFirstScene = "Main_Menu";

/// What every scene carries: the start-up object (frame rate, screen awake, analytics), its
/// music, the loading curtain (only the first one built stays) and the curtain's closer.
void AddSceneServices(engine::Scene& scene, const std::string& music);

/// Registers every scene of the game with `manager`, and what preparing each ahead of a switch
/// behind the curtain does (SceneManager::Prepare).
void RegisterAll(engine::SceneManager& manager);

void BuildEntry(engine::Scene& scene);
void BuildMainMenu(engine::Scene& scene);
void BuildWorldMap(engine::Scene& scene);
/// Has the pictures of the world map's first frame decoded in the background (in a window), so
/// the switch to it from the main menu does not wait for them.
void PrepareWorldMap();
/// Has the largest picture of a board's first frame (the selected location's background)
/// decoded in the background (in a window).
void PrepareBoardScene();
void BuildGameMode0(engine::Scene& scene);
void BuildGameMode1(engine::Scene& scene);
void BuildGameMode2(engine::Scene& scene);

}  // namespace game::scenes
