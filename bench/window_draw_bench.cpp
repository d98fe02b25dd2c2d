// The window's software path drawing a board-like 1280x720 frame (an opaque background, two
// boards, eight cards, a turned figure) into a plain surface: the whole frame, and the next frame
// when one card has moved, which is drawn only where it changed. And a 1920x1080 background
// filling a 3840x2160 window, whole: copied from a copy at twice its size, or sampled from its
// own pixels as the window draws it now.
#include "engine/backend/picture_pixels.h"
#include "engine/backend/sdl_blend_rows.h"
#include "engine/backend/sdl_renderer.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The surface is 1280x720 while Board lays out at 1920x1080, so a layout unit covers 2/3 of a
// pixel.
constexpr int kW = 1280, kH = 720;

// Fills a four-byte-per-pixel gradient; unless `opaque`, pixels outside a centred circle get alpha
// 0, which gives the renderer see-through areas to blend.
std::shared_ptr<engine::Texture> Picture(int w, int h, bool opaque) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      p[0] = static_cast<std::uint8_t>(x * 255 / w);
      p[1] = static_cast<std::uint8_t>(y * 255 / h);
      p[2] = 140;
      // The squared radius is w * h / 4. At 200x200 that is 10000, a radius of 100 that just
      // reaches the edges; at 300x400 it is about 173, so the circle is cut off at the left and
      // right.
      const bool inside = (x - w / 2) * (x - w / 2) + (y - h / 2) * (y - h / 2) < w * h / 4;
      p[3] = opaque || inside ? 255 : 0;
    }
  return engine::Texture::Create(w, h, std::move(px));
}

// Corners go round the rectangle starting at (x, y), with 1 and 2 on the y + h edge; Frame relies
// on this order. The uv values are in texture pixels, not 0 to 1.
engine::DrawQuad Upright(const engine::Texture* t, float x, float y, float w, float h) {
  engine::DrawQuad q;
  q.texture = t;
  q.uv = {0, 0, static_cast<float>(t->width), static_cast<float>(t->height)};
  q.corners[0] = {x, y};
  q.corners[1] = {x, y + h};
  q.corners[2] = {x + w, y + h};
  q.corners[3] = {x + w, y};
  return q;
}

struct Board {
  // Quads hold plain pointers to these textures, so the Board must outlive every list that Frame
  // returns.
  std::shared_ptr<engine::Texture> background = Picture(1920, 1080, true);
  std::shared_ptr<engine::Texture> panel = Picture(600, 500, true);
  std::shared_ptr<engine::Texture> card = Picture(200, 200, false);
  std::shared_ptr<engine::Texture> figure = Picture(300, 400, false);

  // Laid out at 1920x1080 like the game; card 0 stands `dx` to the right.
  engine::DrawList Frame(float dx) const {
    engine::DrawList list;
    list.width = 1920;
    list.height = 1080;
    list.quads.push_back(Upright(background.get(), 0, 0, 1920, 1080));
    list.quads.push_back(Upright(panel.get(), 150, 250, 700, 600));
    list.quads.push_back(Upright(panel.get(), 950, 250, 700, 600));
    // Columns start at 980, 1140, 1300 and 1460, and cards are 150 wide, which leaves gaps of 10.
    // With dx = 12, card 0 ends at 1142 and overlaps its neighbour by 2.
    for (int row = 0; row < 2; ++row)
      for (int column = 0; column < 4; ++column)
        list.quads.push_back(Upright(
            card.get(),
            980.f + 160.f * static_cast<float>(column) + (row == 0 && column == 0 ? dx : 0.f),
            300.f + 260.f * static_cast<float>(row), 150, 150));
    engine::DrawQuad turned = Upright(figure.get(), 1650, 50, 250, 330);
    // Moving both y + h corners by 20 slants the figure into a parallelogram, so it is no longer
    // an upright rectangle.
    turned.corners[1].x += 20.f;
    turned.corners[2].x += 20.f;
    list.quads.push_back(turned);
    return list;
  }
};

class Target {
 public:
  // Each member is built from the one before it, so the declaration order of the fields below must
  // stay as it is.
  Target()
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer_(SDL_CreateSoftwareRenderer(surface_)),
        drawer_(std::make_unique<engine::SdlRenderer>(renderer_, true)) {}
  ~Target() {
    // Torn down in reverse: the drawer uses the renderer, and the renderer draws into the surface.
    drawer_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  // Draws and makes SDL carry out what was queued, as presenting does.
  void Draw(const engine::DrawList& list, bool onlyChanges) {
    drawer_->Draw(list, onlyChanges);
    SDL_RenderFlush(renderer_);
  }
  const engine::SdlRenderer& Drawer() const { return *drawer_; }

 private:
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  std::unique_ptr<engine::SdlRenderer> drawer_;
};

void BM_WindowFrameWhole(benchmark::State& state) {
  const Board board;
  Target target;
  const engine::DrawList list = board.Frame(0);
  target.Draw(list, false);  // scaled copies made
  for (auto _ : state) target.Draw(list, false);
}
BENCHMARK(BM_WindowFrameWhole)->Unit(benchmark::kMillisecond);

void BM_WindowFrameOneCardMoves(benchmark::State& state) {
  const Board board;
  Target target;
  // The lists differ only in card 0, by 12 layout units or 8 surface pixels.
  const engine::DrawList frames[2] = {board.Frame(0), board.Frame(12)};
  target.Draw(frames[0], false);
  target.Draw(frames[1], true);
  int i = 0;
  // The index flips before use, so the first timed frame is frames[0], after the warm-up ended on
  // frames[1]. Each timed frame therefore differs from the one drawn before it.
  for (auto _ : state) target.Draw(frames[i ^= 1], true);
  // The counts belong to the target, so the two warm-up draws are part of this share too.
  const double part = static_cast<double>(target.Drawer().PartFrames());
  state.counters["drawn_in_part"] =
      part / static_cast<double>(part + static_cast<double>(target.Drawer().WholeFrames()));
}
BENCHMARK(BM_WindowFrameOneCardMoves)->Unit(benchmark::kMillisecond);

// A 1920x1080 background's pixels (its own, or a copy at twice its size) and a 3840x2160 window.
struct Background4k {
  static constexpr int kW4 = 3840, kH4 = 2160;
  std::vector<std::uint32_t> picture = engine::RgbaToArgb(Picture(1920, 1080, true)->Pixels());
  std::vector<std::uint32_t> window = std::vector<std::uint32_t>(std::size_t{kW4} * kH4);
};

void BM_Window4kBackgroundFromACopy(benchmark::State& state) {
  Background4k b;
  bool opaque = false;
  const std::vector<std::uint32_t> copy =
      engine::ScaleRegion(Picture(1920, 1080, true)->Pixels(), 1920, 1080, {0, 0, 1920, 1080},
                          b.kW4, b.kH4, false, false, engine::Material::Default, opaque);
  for (auto _ : state) {
    for (int y = 0; y < b.kH4; ++y)
      std::memcpy(&b.window[std::size_t{b.kW4} * y], &copy[std::size_t{b.kW4} * y],
                  std::size_t{b.kW4} * 4);
    benchmark::DoNotOptimize(b.window.data());
  }
}
BENCHMARK(BM_Window4kBackgroundFromACopy)->Unit(benchmark::kMillisecond);

void BM_Window4kBackgroundDoubled(benchmark::State& state) {
  Background4k b;
  for (auto _ : state) {
    for (int y = 0; y < b.kH4; ++y)
      engine::DoubledRow(&b.window[std::size_t{b.kW4} * y], b.picture.data(), 1920, 1920, 1080, 0,
                         y, b.kW4);
    benchmark::DoNotOptimize(b.window.data());
  }
}
BENCHMARK(BM_Window4kBackgroundDoubled)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
