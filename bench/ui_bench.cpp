// Hit-testing a pointer against 200 hit-test targets, and collecting them from the canvases.
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tree.h"

#include <benchmark/benchmark.h>

namespace {

// 200 images in 10 nested groups of 20, rotated and scaled a little, like a busy board.
struct Board {
  engine::Engine engine;
  Board() {
    engine.Scenes().Register("Bench", [](engine::Scene& s) {
      engine::SceneObject& canvas = s.CreateObject("Canvas");
      canvas.Add<engine::CanvasFitter>();
      canvas.Add<engine::Canvas>();
      for (int g = 0; g < 10; ++g) {
        engine::SceneObject& group = canvas.CreateChild("Group");
        // The groups stand at x = -800, -640 and so on up to 640; group g is turned by g, so group
        // 0 stays upright.
        group.GetTransform().SetAnchoredPosition({-800.f + 160.f * g, 0.f});
        group.GetTransform().SetLocalRotation(static_cast<float>(g));
        for (int i = 0; i < 20; ++i) {
          engine::SceneObject& o = group.CreateChild("Item");
          o.GetTransform().SetSize({120, 120});
          // Items sit 48 apart from y = -480 to 432 but are 120 tall, so neighbours in a group
          // overlap.
          o.GetTransform().SetAnchoredPosition({0.f, -480.f + 48.f * i});
          o.GetTransform().SetLocalScale(0.9f + 0.01f * i);
          o.Add<engine::Image>();
        }
      }
    });
    // The benchmarks collect targets right after construction, so one frame runs here to let the
    // requested scene load first.
    auto op = engine.Scenes().RequestSceneLoad("Bench");
    engine.Frame(1.0 / 60.0);
  }
};

void BM_HitTestTopmost200(benchmark::State& state) {
  Board board;
  // Collected once outside the loop, so the timing covers the hit test alone.
  const auto drawables = engine::CollectDrawables(board.engine);
  // No return is needed: after SkipWithError the range-for below runs no iterations.
  if (drawables.size() != 200) state.SkipWithError("expected 200 targets");
  // A point under nothing walks every target: the worst case.
  const engine::Vec2 miss{5.f, 5.f};
  for (auto _ : state) benchmark::DoNotOptimize(engine::HitTestTopmost(drawables, miss));
}
BENCHMARK(BM_HitTestTopmost200)->Unit(benchmark::kMicrosecond);

void BM_CollectAndHitTest200(benchmark::State& state) {
  Board board;
  // Collecting is inside the loop here, so the difference from the benchmark above is the cost of
  // gathering the targets.
  for (auto _ : state) {
    const auto drawables = engine::CollectDrawables(board.engine);
    benchmark::DoNotOptimize(engine::HitTestTopmost(drawables, {5.f, 5.f}));
  }
}
BENCHMARK(BM_CollectAndHitTest200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
