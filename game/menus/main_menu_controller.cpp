#include "game/menus/main_menu_controller.h"

#include "game/app/scene_loader.h"
#include "game/worldmap/world_map_controller.h"

#include <memory>

namespace game {

void MainMenuController::Start() {
  auto bind = [this](const engine::Ref<engine::Button>& button,
                     void (MainMenuController::*enter)()) {
    if (button)
      engine::KeepIn(button->OnClick().Subscribe([this, enter] { (this->*enter)(); }), *this);
  };
  bind(_playMode0, &MainMenuController::EnterMode0);
  bind(_playMode1, &MainMenuController::EnterMode1);
  bind(_playMode2, &MainMenuController::EnterMode2);
}

void MainMenuController::EnterMode0() { EnterMode("Game_Mode_0"); }
void MainMenuController::EnterMode1() { EnterMode("Game_Mode_1"); }
void MainMenuController::EnterMode2() { EnterMode("Game_Mode_2"); }

void MainMenuController::EnterMode(const char* gameScene) {
  // Recorded even while a switch is under way: the last press names the mode.
  WorldMapController::SetDesiredGameScene(gameScene);
  EnterScene("World_Map");
}

void MainMenuController::EnterScene(const std::string& sceneName) {
  if (_isEnterScene) return;
  // The main menu switches at once, without the curtain.
  SceneLoader::Load(std::make_shared<SceneDefine>(sceneName, "Main_Menu"), true);
  _isEnterScene = true;
}

}  // namespace game
