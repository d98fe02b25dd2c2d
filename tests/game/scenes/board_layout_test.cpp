// What a child and a parent see of a board scene on every screen shape: a sound switch big enough
// for a small finger and clear of the silhouette's board, and a flash that fades in from clear;
// and the location's background in the very frame that builds the scene (its first picture).
#include "tests/game/scenes/game_engine.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tree.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Screen {
  const char* name;
  int width, height;
};

class BoardLayout : public ::testing::TestWithParam<Screen> {};

engine::Rect ScreenRect(engine::SceneObject& o) {
  const auto c = o.GetTransform().WorldCorners();
  engine::Rect r{c[0].x, c[0].y, 0, 0};
  for (const auto& p : c) {
    r.width = std::max(r.width, p.x - r.x);
    r.height = std::max(r.height, p.y - r.y);
  }
  return r;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_P(BoardLayout, TheSoundSwitchIsBigAndCoversNoPartOfTheDropBoardAndTheFlashStartsClear) {
  scenes_test::GameEngine game(GetParam().width, GetParam().height);
  ASSERT_TRUE(game.opened);
  auto load = game.engine.Scenes().RequestSceneLoad("Game_Mode_0");
  for (int i = 0; i < 3; ++i) game.engine.Frame(1.0 / 60);
  engine::Scene& scene = *game.engine.Scenes().ActiveScene();
  for (engine::Canvas* c : engine::CollectCanvases(game.engine)) c->ApplyScreen();
  engine::SceneObject* toggle = scene.Find("Canvas/PlayArea/SoundToggle");
  engine::SceneObject* board = scene.Find("Canvas/PlayArea/BoardBackgrounds/DropBoard");
  engine::SceneObject* play = scene.Find("Canvas/PlayArea/BoardBackgrounds/DropBoardPlay");
  ASSERT_TRUE(toggle && board && play);
  // The board where it stands during play: its rectangle moved onto its play anchor.
  board->GetTransform().SetPosition(play->GetTransform().Position());
  EXPECT_FALSE(Overlap(ScreenRect(*toggle), ScreenRect(*board)));
  // At least 190 reference pixels across, as every button a child presses.
  const engine::Vec2 size = toggle->GetTransform().Size();
  EXPECT_GE(std::min(size.x, size.y), 190.f);
  engine::SceneObject* flash = scene.Find("FrontCanvas/Flash");
  ASSERT_TRUE(flash);
  EXPECT_EQ(flash->Get<engine::Image>()->GetColor().a, 0.f);
}

INSTANTIATE_TEST_SUITE_P(Screens, BoardLayout,
                         ::testing::Values(Screen{"Tablet4by3", 1024, 768},
                                           Screen{"Wide16by9", 1920, 1080},
                                           Screen{"Phone20by9", 2400, 1080}),
                         [](const ::testing::TestParamInfo<Screen>& i) {
                           return std::string(i.param.name);
                         });

TEST(BoardScene, ShowsTheLocationsBackgroundInTheFrameThatBuildsIt) {
  for (const char* name : {"Game_Mode_0", "Game_Mode_1", "Game_Mode_2"}) {
    SCOPED_TRACE(name);
    scenes_test::GameEngine game;
    ASSERT_TRUE(game.opened);
    auto load = game.engine.Scenes().RequestSceneLoad(name);
    game.engine.Frame(1.0 / 60);
    ASSERT_EQ(game.engine.Scenes().ActiveSceneName(), name);
    engine::SceneObject* background = game.engine.Scenes().ActiveScene()->Find("Canvas/Background");
    ASSERT_TRUE(background);
    EXPECT_TRUE(background->Get<engine::Image>()->GetSprite());
  }
}

}  // namespace
