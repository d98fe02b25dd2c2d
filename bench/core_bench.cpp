// Engine core costs: a frame of many objects, resuming many waits, stepping many tweens.
#include "engine/async/awaitables.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr double kStep = 1.0 / 60.0;

struct Spinner : engine::Component {
  float angle = 0.f;
  void Update() override { angle += 1.f; }
};

struct Counter : engine::Component {
  int frames = 0;
  void Update() override { ++frames; }
};

/// One frame of a scene with 1,000 objects, each with two components doing trivial work.
void BM_FrameOf1000Objects(benchmark::State& state) {
  engine::Engine engine;
  engine.Scenes().Register("Bench", [](engine::Scene& s) {
    for (int i = 0; i < 1000; ++i) {
      engine::SceneObject& o = s.CreateObject("Object");
      o.Add<Spinner>();
      o.Add<Counter>();
    }
  });
  auto load = engine.Scenes().RequestSceneLoad("Bench");
  engine.Frame(kStep);
  engine.Frame(kStep);
  for (auto _ : state) engine.Frame(kStep);
  state.SetLabel("goal: at most 50 us per frame");
}
BENCHMARK(BM_FrameOf1000Objects)->Unit(benchmark::kMicrosecond);

engine::AsyncOp<> WaitOnce(double seconds) { co_await engine::Delay(seconds); }

/// Resuming 10,000 game-time waits that all end in the same frame.
void BM_Resume10000Waits(benchmark::State& state) {
  engine::Engine engine;
  engine.Frame(kStep);
  std::vector<engine::AsyncOp<>> ops;
  ops.reserve(10000);
  for (auto _ : state) {
    state.PauseTiming();
    ops.clear();
    engine.Frame(kStep);  // frees the finished frames
    for (int i = 0; i < 10000; ++i) ops.push_back(WaitOnce(0.0));
    engine.GetScheduler().BeginFrame(engine.GetTime().FrameCount() + 1);
    state.ResumeTiming();
    engine.GetScheduler().Tick(kStep, kStep);
  }
  state.SetLabel("goal: at most 1 ms");
}
BENCHMARK(BM_Resume10000Waits)->Unit(benchmark::kMicrosecond);

/// Stepping 1,000 running tweens of positions.
void BM_Step1000Tweens(benchmark::State& state) {
  engine::Engine engine;
  engine.Scenes().Register("Bench", [](engine::Scene&) {});
  auto load = engine.Scenes().RequestSceneLoad("Bench");
  engine.Frame(kStep);
  engine::Scene& scene = *engine.Scenes().ActiveScene();
  for (int i = 0; i < 1000; ++i) {
    engine::SceneObject& o = scene.CreateObject("Tweened");
    engine::Tween::Move(o, {1000.f, 500.f}, 1e6f);
  }
  auto& runner = engine::TweenRunner::Of(engine);
  for (auto _ : state) runner.Step(kStep, kStep);
  state.SetLabel("goal: at most 100 us per frame");
}
BENCHMARK(BM_Step1000Tweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
