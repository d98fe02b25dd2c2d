// The main menu's mode buttons and the in-game menu's pause, continue, home and level.
#include "tests/common/engine_fixture.h"

#include "engine/async/awaitables.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"

#include "game/app/scene_loader.h"
#include "game/menus/main_menu_controller.h"
#include "game/menus/setting_canvas_controller.h"
#include "game/worldmap/world_map_controller.h"

#include <gtest/gtest.h>

namespace {

using game::MainMenuController;
using game::SceneLoader;
using game::SettingCanvasController;
using game::WorldMapController;

class MenusTest : public testing_support::EngineTest {
 protected:
  MenusTest() {
    for (const char* n : {"Main_Menu", "World_Map", "Game_Mode_0", "Game_Mode_1", "Game_Mode_2"})
      engine_.Scenes().Register(n, [](engine::Scene&) {});
  }
  engine::Button& MakeButton(engine::SceneObject& parent, const char* name) {
    return parent.CreateChild(name).Add<engine::Button>();
  }
  std::string Active() { return engine_.Scenes().ActiveSceneName(); }
  double TimeScale() { return engine_.GetTime().TimeScale(); }
};

TEST_F(MenusTest, QuickModePressesSwitchOnceAndTheLastPressNamesTheMode) {
  int loads = 0;
  engine_.Scenes().Register("World_Map", [&](engine::Scene&) { ++loads; });
  engine::SceneObject& menu = CurrentScene().CreateObject("Menu");
  engine::Button& mode0 = MakeButton(menu, "Mode0");
  engine::Button& mode1 = MakeButton(menu, "Mode1");
  engine::Button& mode2 = MakeButton(menu, "Mode2");
  menu.Add<MainMenuController>(MainMenuController::Def{&mode0, &mode1, &mode2});
  Step();
  // Both presses fall before the next frame, so two switches are requested while the menu still
  // stands. One load and mode 0 as the desired scene show that the second press replaces the mode
  // without loading the map twice.
  mode2.Press();
  mode0.Press();
  EXPECT_EQ(WorldMapController::DesiredGameScene(), "Game_Mode_0");
  Step(3);
  EXPECT_EQ(Active(), "World_Map");
  EXPECT_EQ(loads, 1);
  ASSERT_NE(SceneLoader::CurrentScene(), nullptr);
  EXPECT_EQ(SceneLoader::CurrentScene()->ExitSceneName(), "Main_Menu");
  EXPECT_EQ(SceneLoader::LastCacheScene(), SceneLoader::CurrentScene());
}

class InGameMenuTest : public MenusTest {
 protected:
  /// A game scene named `name` with the in-game menu, entered through the loader.
  void EnterGame(const std::string& name, bool throughLoader = true) {
    // The build callback runs when the scene is loaded, not here, and fills the fixture's pointers
    // at that moment.
    engine_.Scenes().Register(name, [this](engine::Scene& s) {
      engine::SceneObject& canvas = s.CreateObject("SettingCanvas");
      settings = &MakeButton(canvas, "Settings");
      engine::SceneObject& panel = canvas.CreateChild("Panel");
      continueButton = &MakeButton(panel, "Continue");
      home = &MakeButton(panel, "Home");
      level = &MakeButton(panel, "Level");
      outside = &MakeButton(panel, "Outside");
      panel.SetActiveFlag(false);
      // The local reference hides the member of the same name, so the member needs this-> to be
      // set.
      this->panel = &panel;
      canvas.Add<SettingCanvasController>(
          SettingCanvasController::Def{settings, &panel, continueButton, home, level, outside});
    });
    if (throughLoader) {
      SceneLoader::Load(std::make_shared<game::SceneDefine>(name), true);
    } else {
      // Going past the loader leaves SceneLoader::CurrentScene() null, the state the test of the
      // active-scene fallback starts from.
      engine_.Scenes().RequestSceneLoad(name);
    }
    // Lets the requested switch happen, so the button pointers are set when the caller goes on.
    Step(2);
  }
  engine::Button* settings = nullptr;
  engine::Button* continueButton = nullptr;
  engine::Button* home = nullptr;
  engine::Button* level = nullptr;
  engine::Button* outside = nullptr;
  engine::SceneObject* panel = nullptr;
};

TEST_F(InGameMenuTest, ThePanelPausesGameTimeUntilContinue) {
  EnterGame("Game_Mode_0");
  bool elapsed = false;
  // The flag is passed as a parameter because a capture would live in the temporary lambda, which
  // is gone once this statement ends, while the coroutine resumes later.
  auto wait = [](bool& flag) -> engine::AsyncOp<> {
    co_await engine::Delay(2.0);
    flag = true;
  }(elapsed);
  settings->Press();
  EXPECT_TRUE(panel->ActiveFlag());
  EXPECT_EQ(TimeScale(), 0.0);
  StepSeconds(3.0);
  EXPECT_FALSE(elapsed) << "a scaled 2 s wait does not elapse while paused";
  continueButton->Press();
  EXPECT_FALSE(panel->ActiveFlag());
  EXPECT_EQ(TimeScale(), 1.0);
  // None of the 2 s ran during the pause, so the whole wait still has to pass here; 2.1 s covers
  // it.
  StepSeconds(2.1);
  EXPECT_TRUE(elapsed);
}

// Continue, a tap outside the box and the settings button again each close the panel and resume.
TEST_F(InGameMenuTest, ThePanelClosesOnContinueOnATapOutsideAndOnTheSettingsButton) {
  EnterGame("Game_Mode_0");
  // The settings button opens the panel in each round. In the last round it is also the closer, so
  // its second press must close what its first opened.
  for (engine::Button* close : {continueButton, outside, settings}) {
    settings->Press();
    ASSERT_TRUE(panel->ActiveFlag());
    ASSERT_EQ(TimeScale(), 0.0);
    close->Press();
    EXPECT_FALSE(panel->ActiveFlag()) << close->Object().Name();
    EXPECT_EQ(TimeScale(), 1.0) << close->Object().Name();
  }
}

TEST_F(InGameMenuTest, LevelResumesAtOnceAndOpensTheMapTwoSecondsLaterRecordingTheMode) {
  EnterGame("Game_Mode_1");
  settings->Press();
  level->Press();
  EXPECT_EQ(TimeScale(), 1.0);
  EXPECT_EQ(WorldMapController::DesiredGameScene(), "Game_Mode_1");
  // 1.9 s and then 0.2 s more bracket the 2 s delay: still in the game just before it, on the map
  // just after.
  StepSeconds(1.9);
  EXPECT_EQ(Active(), "Game_Mode_1");
  StepSeconds(0.2);
  EXPECT_EQ(Active(), "World_Map");
  EXPECT_EQ(SceneLoader::CurrentScene()->ExitSceneName(), "Main_Menu");
  EXPECT_NE(SceneLoader::LastCacheScene(), SceneLoader::CurrentScene()) << "not cached";
}

TEST_F(InGameMenuTest, TheLastOfSeveralPressesWinsTwoSecondsAfterIt) {
  EnterGame("Game_Mode_2");
  settings->Press();
  home->Press();
  // Home is pressed at 0 s and would switch at 2.0 s; level is pressed at 1.5 s and is due at 3.5
  // s. The checks fall at 2.5 s, 3.6 s and 6.6 s, the last to show that home does not come through
  // late.
  StepSeconds(1.5);
  level->Press();
  StepSeconds(1.0);
  EXPECT_EQ(Active(), "Game_Mode_2") << "the home switch was stopped";
  StepSeconds(1.1);
  EXPECT_EQ(Active(), "World_Map");
  StepSeconds(3.0);
  EXPECT_EQ(Active(), "World_Map");
}

TEST_F(InGameMenuTest, WithoutACurrentSceneHomeRecordsTheActiveScene) {
  EnterGame("Game_Mode_2", false);
  ASSERT_EQ(SceneLoader::CurrentScene(), nullptr);
  settings->Press();
  home->Press();
  EXPECT_EQ(WorldMapController::DesiredGameScene(), "Game_Mode_2");
  StepSeconds(2.1);
  EXPECT_EQ(Active(), "Main_Menu");
}

TEST_F(InGameMenuTest, DestroyingTheMenuWithThePanelOpenResumesGameTime) {
  EnterGame("Game_Mode_0");
  settings->Press();
  ASSERT_EQ(TimeScale(), 0.0);
  SettingCanvasController* menu = SettingCanvasController::Instance();
  ASSERT_NE(menu, nullptr);
  engine::SceneObject::Destroy(&menu->Object());
  // Checked without a step in between: the time scale belongs to the engine and outlives the menu,
  // so destroying the menu has to restore it itself.
  EXPECT_EQ(TimeScale(), 1.0);
}

}  // namespace
