// Starting a scene cold, with its sounds: a fresh engine and resource store, the mixer set up as
// for a sound device (what a scene plays at its start is decoded on the spot, with no background
// decoder), the scene registered and loaded, and frames run until it is the active scene. This is
// the start-up work before the first picture that the window's first frame waits for, minus SDL.
#include "engine/audio/audio_mixer.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/store/prefs_store.h"
#include "engine/store/resource_store.h"

#include "game/scenes/scenes.h"
#include "game/worldmap/world_map_controller.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void StartScene(benchmark::State& state, const std::string& name) {
  game::WorldMapController::SetSelectedWorldMap("Map_Home");
  game::WorldMapController::SetSelectedStartAnimal("");
  game::WorldMapController::SetDesiredGameScene(name);
  for (auto _ : state) {
    engine::Engine engine({.seed = 1});
    engine.Provide(std::make_shared<engine::PrefsStore>());
    engine.Provide(std::make_shared<engine::ResourceStore>(PUZZLEZOO_ASSETS_DIR));
    engine::AudioMixer::Install(engine, true);
    game::scenes::RegisterAll(engine.Scenes());
    auto load = engine.Scenes().RequestSceneLoad(name);
    int frames = 0;
    while (frames < 600) {
      engine.Frame(1.0 / 60.0);
      ++frames;
      const engine::Scene* active = engine.Scenes().ActiveScene();
      if (active && active->Name() == name) break;
    }
    if (frames >= 600) {
      state.SkipWithError("the scene did not start");
      return;
    }
    engine.Shutdown();
  }
}

void BM_StartSceneCold(benchmark::State& state) {
  const char* names[] = {"Main_Menu", "Game_Mode_0", "Game_Mode_1", "Game_Mode_2"};
  StartScene(state, names[state.range(0)]);
  state.SetLabel(names[state.range(0)]);
}
BENCHMARK(BM_StartSceneCold)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
