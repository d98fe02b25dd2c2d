// Sounds that go with what comes on screen: the curtain rustles each time it closes over a scene.
#include "tests/game/scenes/game_engine.h"

#include "engine/audio/audio_mixer.h"
#include "engine/backend/main_loop.h"

#include "game/app/loading_canvas.h"

#include <gtest/gtest.h>

namespace {

TEST(UiSounds, TheCurtainRustlesEachTimeItClosesOverAScene) {
  scenes_test::GameEngine game;
  ASSERT_TRUE(game.opened);
  auto run = [&](double seconds) {
    engine::RunMainLoop(game.engine, game.backend,
                        {.quitAfterSeconds = seconds, .stop = {}, .frameDone = {}});
  };
  auto load = game.engine.Scenes().RequestSceneLoad("Main_Menu");
  run(5.0);  // the title's tune is over; the music plays on
  game::LoadingCanvas* curtain = game::LoadingCanvas::Instance();
  ASSERT_TRUE(curtain);
  engine::AudioMixer& mixer = engine::AudioMixer::Of(game.engine);
  const int before = mixer.ActiveVoices();
  for (int time = 0; time < 2; ++time) {
    curtain->Open();
    run(0.1);
    EXPECT_EQ(mixer.ActiveVoices(), before + 1) << "closing " << time + 1;
    curtain->Close();
    run(1.5);
    EXPECT_EQ(mixer.ActiveVoices(), before) << "a short rustle, over before the scene switches";
  }
}

}  // namespace
