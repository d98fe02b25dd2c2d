#include "game/scenes/scenes.h"

namespace game::scenes {

void RegisterAll(engine::SceneManager& manager) {
  manager.Register("Entry", BuildEntry);
  manager.Register("Main_Menu", BuildMainMenu);
  manager.Register("World_Map", BuildWorldMap);
  manager.Register("Game_Mode_0", BuildGameMode0);
  manager.Register("Game_Mode_1", BuildGameMode1);
  manager.Register("Game_Mode_2", BuildGameMode2);
}

}  // namespace game::scenes
