/*
 * Opens the default scene on start, recorded as the cached scene and with no exit scene.
 */
#include "game/app/simple_game_entry.h"

#include "game/app/scene_loader.h"
#include "game/constants/app_constants.h"

#include <memory>

namespace game {

void SimpleGameEntry::Start() {
  SceneLoader::Load(std::make_shared<SceneDefine>(AppConstants::DefaultGameModeSceneName), true);
}

}  // namespace game
