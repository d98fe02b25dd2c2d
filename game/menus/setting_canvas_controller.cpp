#include "game/menus/setting_canvas_controller.h"

#include "engine/core/engine.h"
#include "engine/ui/focus_navigator.h"

#include "game/app/loading_canvas.h"
#include "game/app/scene_loader.h"
#include "game/dragdrop/tap_placement.h"
#include "game/worldmap/world_map_controller.h"

namespace game {
namespace {

engine::Observable<> ClicksOf(const engine::Ref<engine::Button>& button) {
  return button ? button->OnClick() : engine::Observable<>();
}

void SetTimeScale(double scale) { engine::Engine::Current().GetTime().SetTimeScale(scale); }

}  // namespace

void SettingCanvasController::OnCreated() { InstanceRecord() = this; }

void SettingCanvasController::Start() {
  auto on = [this](const engine::Ref<engine::Button>& button, std::function<void()> action) {
    if (button) engine::KeepIn(button->OnClick().Subscribe(std::move(action)), *this);
  };
  auto resume = [this] {
    ShowPanel(false);
    SetTimeScale(1.0);
  };
  on(_settingButton, [this, resume] {
    if (PanelShown()) {
      resume();
      return;
    }
    ShowPanel(true);
    SetTimeScale(0.0);
  });
  on(_continueButton, resume);
  on(outsideBox_, resume);
  on(_homeButton, [this] { Leave("Main_Menu"); });
  on(_levelButton, [this] { Leave("World_Map"); });
  engine::KeepIn(
      engine::FocusNavigator::Ensure(GetEngine()).OnBack().Subscribe([this] { HandleBack(); }),
      *this);
}

void SettingCanvasController::HandleBack() {
  // A lifted piece goes back first; otherwise Escape opens or closes the panel as the settings
  // and continue buttons do.
  if (TapPlacement* placement = TapPlacement::Of(Object()); placement && placement->PutDown())
    return;
  const bool shown = PanelShown();
  ShowPanel(!shown);
  SetTimeScale(shown ? 1.0 : 0.0);
  // Opened from the keyboard: the focus waits on continue, so Space or Enter resumes at once.
  if (!shown && _continueButton)
    engine::FocusNavigator::Ensure(GetEngine()).Focus(&_continueButton->Object());
}

void SettingCanvasController::OnDestroyed() {
  // Leaving the scene with the panel open must never leave game time stopped.
  SetTimeScale(1.0);
}

engine::Observable<> SettingCanvasController::OnContinueButtonClickedAsObservable() const {
  return ClicksOf(_continueButton);
}
engine::Observable<> SettingCanvasController::OnHomeButtonClickedAsObservable() const {
  return ClicksOf(_homeButton);
}
engine::Observable<> SettingCanvasController::OnLevelButtonClickedAsObservable() const {
  return ClicksOf(_levelButton);
}

void SettingCanvasController::ShowPanel(bool shown) {
  if (_settingPanel) _settingPanel->SetActiveFlag(shown);
  // Home and the map leave behind the curtain: its pictures are decoded while the menu shows.
  if (LoadingCanvas* curtain = LoadingCanvas::Instance()) {
    if (shown) {
      curtain->PrepareAhead();
    } else {
      curtain->LetGoAhead();
    }
  }
}

bool SettingCanvasController::PanelShown() const {
  return _settingPanel && _settingPanel->ActiveFlag();
}

void SettingCanvasController::Leave(const std::string& sceneName) {
  SetTimeScale(1.0);
  // The map re-enters the mode being played when the child next picks an animal.
  WorldMapController::SetDesiredGameScene(SceneBeingPlayed());
  EnterScene(sceneName);
}

void SettingCanvasController::EnterScene(const std::string& sceneName) {
  StopAllRoutines();
  StartRoutine("DoEnterScene", EnterSceneBehindCurtain(sceneName, false));
}

}  // namespace game
