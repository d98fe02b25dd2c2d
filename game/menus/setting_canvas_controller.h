// SettingCanvasController: the in-game menu. The settings button shows its panel and pauses game
// SettingCanvasController: the in-game menu. The settings button shows its panel and pauses game
// time; continue, a tap outside the panel's box or the settings button again hide it and resume;
// home and level leave through the curtain for the main menu or the world map, recording the mode
// being played so the map re-enters it. The last of several home/level presses wins. Escape (the
// focus navigator's back) opens and closes the panel, after putting back a lifted piece.
// Destroying the menu always resumes game time.
#pragma once

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/reactive/observable.h"
#include "engine/ui/button.h"

#include <string>

namespace game {

class SettingCanvasController : public engine::Component {
 public:
  struct Def {
    engine::Ref<engine::Button> settingButton;
    engine::Ref<engine::SceneObject> settingPanel;
    engine::Ref<engine::Button> continueButton;
    engine::Ref<engine::Button> homeButton;
    engine::Ref<engine::Button> levelButton;
    engine::Ref<engine::Button> outsideBox;  ///< the backdrop around the box: a tap there closes
  };

  SettingCanvasController() = default;
  explicit SettingCanvasController(const Def& def) { Configure(def); }
  void Configure(const Def& def) {
    _settingButton = def.settingButton;
    _settingPanel = def.settingPanel;
    _continueButton = def.continueButton;
    _homeButton = def.homeButton;
    _levelButton = def.levelButton;
    outsideBox_ = def.outsideBox;
  }

  /// The most recently created in-game menu.
  static SettingCanvasController* Instance() { return InstanceRecord().Get(); }

  engine::Observable<> OnContinueButtonClickedAsObservable() const;
  engine::Observable<> OnHomeButtonClickedAsObservable() const;
  engine::Observable<> OnLevelButtonClickedAsObservable() const;

  /// Leaves for `sceneName` behind the curtain, replacing a switch already under way.
  void EnterScene(const std::string& sceneName);

 protected:
  void OnCreated() override;
  void Start() override;
  void OnDestroyed() override;

 private:
  void ShowPanel(bool shown);
  bool PanelShown() const;
  void HandleBack();
  void Leave(const std::string& sceneName);

  /// This run's instance record (Engine::RunState): a new engine starts without one.
  static engine::Ref<SettingCanvasController>& InstanceRecord() {
    return engine::Engine::Current().RunState<engine::Ref<SettingCanvasController>>();
  }

  engine::Ref<engine::Button> _settingButton;
  engine::Ref<engine::SceneObject> _settingPanel;
  engine::Ref<engine::Button> _continueButton;
  engine::Ref<engine::Button> _homeButton;
  engine::Ref<engine::Button> _levelButton;
  engine::Ref<engine::Button> outsideBox_;
};

}  // namespace game
