// Software rendering of a 1920x1080 frame: a full-screen background and 30 sprites of 512x512
// drawn at full size, some rotated and scaled, with all three materials.
#include "engine/render/software_renderer.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

std::shared_ptr<engine::Texture> Disc(int n) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(n) * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float dx = (x + 0.5f) / n - 0.5f, dy = (y + 0.5f) / n - 0.5f;
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * n + x) * 4];
      p[0] = static_cast<std::uint8_t>(x * 255 / n);
      p[1] = static_cast<std::uint8_t>(y * 255 / n);
      p[2] = 128;
      p[3] = std::sqrt(dx * dx + dy * dy) < 0.48f ? 255 : 0;
    }
  return engine::Texture::Create(n, n, std::move(px));
}

engine::DrawQuad Quad(const engine::Texture* t, engine::Vec2 c, float size, float deg) {
  engine::DrawQuad q;
  q.texture = t;
  q.uv = {0, 0, static_cast<float>(t->width), static_cast<float>(t->height)};
  const engine::Mat2D m = engine::Mat2D::Trs(c, deg, {size / 2, size / 2});
  q.corners[0] = m.Apply({-1, -1});
  q.corners[1] = m.Apply({-1, 1});
  q.corners[2] = m.Apply({1, 1});
  q.corners[3] = m.Apply({1, -1});
  return q;
}

void BM_Render1080p30Sprites(benchmark::State& state) {
  auto background = Disc(1024);
  auto sprite = Disc(512);
  engine::DrawList list;
  list.width = 1920;
  list.height = 1080;
  engine::DrawQuad bg = Quad(background.get(), {960, 540}, 1, 0);
  bg.corners[0] = {0, 0};
  bg.corners[1] = {0, 1080};
  bg.corners[2] = {1920, 1080};
  bg.corners[3] = {1920, 0};
  list.quads.push_back(bg);
  for (int i = 0; i < 30; ++i) {
    const int column = i % 6, row = i / 6;
    engine::DrawQuad q = Quad(sprite.get(), {200.f + 300.f * column, 150.f + 200.f * row},
                              i % 3 == 0 ? 512.f : 480.f, i % 4 == 0 ? 0.f : 15.f * i);
    q.material = static_cast<engine::Material>(i % 3);
    q.tint = {1, 1, 1, i % 5 == 0 ? 0.6f : 1.f};
    list.quads.push_back(q);
  }
  engine::SoftwareRenderer renderer(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(renderer.Render(list));
}
// Arg 0: the renderer's own worker threads; 1: one thread. The CPU column counts every thread of
// the process, so the threaded figure shows what the threads cost together, not just the caller.
BENCHMARK(BM_Render1080p30Sprites)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
