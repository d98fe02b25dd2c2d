// Every touch of a child is answered: the talking cat tapped lets the game begin, a tapped card
// wiggles and says its animal's name.
#include "tests/game/scenes/game_engine.h"

#include "engine/audio/audio_source.h"
#include "engine/automation/script_runner.h"
#include "engine/backend/main_loop.h"
#include "engine/core/scene_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(TouchAnswers, TheTalkingCatTappedStartsTheGameAndATappedCardSaysItsName) {
  scenes_test::GameEngine game;
  ASSERT_TRUE(game.opened);
  std::string error;
  // Without the tap the introduction lasts 9.6 s, and the cards come about 3 s after it.
  auto script = engine::ScriptRunner::Parse(R"(
wait-until-log "DragAnimalTask Logic" 5
wait 1.5
tap Canvas/PlayArea/Cat/View
wait-until-active Canvas/PlayArea/BoardBackgrounds/DragBoard/Cards/AnimalCard[3] 6
expect-pref DragAnimalTaskController-Map_Home 1
wait 1.6
tap Canvas/PlayArea/BoardBackgrounds/DragBoard/Cards/AnimalCard[2]
)",
                                            "touch.txt", error);
  ASSERT_TRUE(script) << error;
  auto load = game.engine.Scenes().RequestSceneLoad("Game_Mode_0");
  script->Attach(game.engine);
  engine::RunMainLoop(
      game.engine, game.backend,
      {.quitAfterSeconds = 60, .stop = [&] { return script->Finished(); }, .frameDone = {}});
  EXPECT_EQ(script->ExitCode(), 0);
  engine::SceneObject* cards =
      game.engine.Scenes().ActiveScene()->Find("Canvas/PlayArea/BoardBackgrounds/DragBoard/Cards");
  ASSERT_TRUE(cards);
  std::vector<engine::SceneObject*> shown;
  for (const auto& c : cards->Children())
    if (c->Name() == "AnimalCard") shown.push_back(c.get());
  ASSERT_GE(shown.size(), 3u);
  engine::SceneObject* card = shown[2];
  EXPECT_TRUE(card->Get<engine::AudioSource>()->IsPlaying()) << "the card says its name";
  EXPECT_GT(std::fabs(card->Find("Picture")->GetTransform().LocalRotation()), 0.5f)
      << "and wiggles";
}

}  // namespace
