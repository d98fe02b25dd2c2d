// MainMenuController: the main menu's three mode buttons. A press records the mode's scene as the
// game to play and opens the world map at once; the first press switches, later presses only
// change the recorded mode.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

#include <string>

namespace game {

class MainMenuController : public engine::Component {
 public:
  struct Def {
    engine::Ref<engine::Button> playMode0;
    engine::Ref<engine::Button> playMode1;
    engine::Ref<engine::Button> playMode2;
  };

  MainMenuController() = default;
  explicit MainMenuController(const Def& def) { Configure(def); }
  void Configure(const Def& def) {
    _playMode0 = def.playMode0;
    _playMode1 = def.playMode1;
    _playMode2 = def.playMode2;
  }

  void EnterMode0();
  void EnterMode1();
  void EnterMode2();
  /// Opens `sceneName` once; later calls do nothing.
  void EnterScene(const std::string& sceneName);

 protected:
  void Start() override;

 private:
  void EnterMode(const char* gameScene);

  engine::Ref<engine::Button> _playMode0;
  engine::Ref<engine::Button> _playMode1;
  engine::Ref<engine::Button> _playMode2;
  bool _isEnterScene = false;
};

}  // namespace game
