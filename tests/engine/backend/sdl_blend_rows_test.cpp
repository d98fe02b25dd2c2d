// The window's own pixel rows against SDL's software drawing: random pictures and targets, every
// alpha (clear and opaque runs included, so the vectorised shortcuts are taken), rows of a length
// that leaves a few pixels for the per-pixel tail, each way the processor can draw them. Each must
// match SDL's pixels byte for byte.
#include "engine/backend/sdl_blend_rows.h"

#include "engine/backend/picture_pixels.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::RowKernel;
using engine::RowTint;

constexpr int kRowW = 203, kRowH = 64;  // 203: four pixels at a time leave three

struct RowSurface {
  explicit RowSurface(Uint32 format)
      : s(SDL_CreateRGBSurfaceWithFormat(0, kRowW, kRowH, 32, format)) {}
  ~RowSurface() { SDL_FreeSurface(s); }
  RowSurface(const RowSurface&) = delete;
  RowSurface& operator=(const RowSurface&) = delete;
  std::uint32_t* Row(int y) const {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
  }
  SDL_Surface* s;
};

// Random pixels; with `alphaRuns`, alpha comes in runs of clear, opaque and mixed pixels.
void Fill(const RowSurface& surface, std::mt19937& random, bool alphaRuns) {
  for (int y = 0; y < kRowH; ++y) {
    std::uint32_t* row = surface.Row(y);
    for (int x = 0; x < kRowW; ++x) {
      std::uint32_t p = static_cast<std::uint32_t>(random());
      if (alphaRuns) {
        const int run = (x / 8 + y) % 3;  // clear, opaque, mixed
        if (run == 0) p &= 0x00ffffffu;
        if (run == 1) p |= 0xff000000u;
      }
      row[x] = p;
    }
  }
}

// Pixel by pixel, the first difference between two targets (empty: none).
std::string Difference(const RowSurface& sdl, const RowSurface& ours) {
  for (int y = 0; y < kRowH; ++y)
    for (int x = 0; x < kRowW; ++x)
      if (sdl.Row(y)[x] != ours.Row(y)[x]) {
        char text[96];
        std::snprintf(text, sizeof text, "at %d,%d SDL %08x, ours %08x", x, y, sdl.Row(y)[x],
                      ours.Row(y)[x]);
        return text;
      }
  return {};
}

const char* Name(RowKernel k) {
  return k == RowKernel::Avx2 ? "avx2" : k == RowKernel::Sse2 ? "sse2" : "plain";
}

// Runs `body` once with each way of drawing rows, then goes back to the best.
template <typename Body>
void EachKernel(Body body) {
  const std::vector<RowKernel> kernels = engine::RowKernels();
  for (RowKernel k : kernels) {
    SCOPED_TRACE(Name(k));
    engine::UseRowKernel(k);
    body();
  }
  engine::UseRowKernel(kernels.back());
}

struct BlendCase {
  const char* name;
  Uint32 target;
  Uint32 source;
  SDL_BlendMode mode;
  RowTint tint;
};

TEST(SdlBlendRows, CopiesMatchSdlsBlitsByteForByte) {
  const BlendCase cases[] = {
      {"blend over a target without alpha",
       SDL_PIXELFORMAT_RGB888,
       SDL_PIXELFORMAT_ARGB8888,
       SDL_BLENDMODE_BLEND,
       {}},
      {"blend over a target with alpha",
       SDL_PIXELFORMAT_ARGB8888,
       SDL_PIXELFORMAT_ARGB8888,
       SDL_BLENDMODE_BLEND,
       {}},
      {"tinted blend",
       SDL_PIXELFORMAT_RGB888,
       SDL_PIXELFORMAT_ARGB8888,
       SDL_BLENDMODE_BLEND,
       {200, 90, 255, 255}},
      {"faded blend",
       SDL_PIXELFORMAT_RGB888,
       SDL_PIXELFORMAT_ARGB8888,
       SDL_BLENDMODE_BLEND,
       {255, 255, 255, 77}},
      {"tinted and faded, target with alpha",
       SDL_PIXELFORMAT_ARGB8888,
       SDL_PIXELFORMAT_ARGB8888,
       SDL_BLENDMODE_BLEND,
       {13, 250, 128, 201}},
      {"opaque picture faded",
       SDL_PIXELFORMAT_RGB888,
       SDL_PIXELFORMAT_RGB888,
       SDL_BLENDMODE_BLEND,
       {255, 255, 255, 140}},
      {"opaque picture tinted and faded",
       SDL_PIXELFORMAT_RGB888,
       SDL_PIXELFORMAT_RGB888,
       SDL_BLENDMODE_BLEND,
       {90, 255, 30, 140}},
      {"opaque picture tinted, copied",
       SDL_PIXELFORMAT_RGB888,
       SDL_PIXELFORMAT_RGB888,
       SDL_BLENDMODE_NONE,
       {90, 255, 30, 255}},
  };
  std::mt19937 random(7);
  EachKernel([&] {
    for (const BlendCase& c : cases) {
      SCOPED_TRACE(c.name);
      const bool srcAlpha = c.source == SDL_PIXELFORMAT_ARGB8888;
      const bool dstAlpha = c.target == SDL_PIXELFORMAT_ARGB8888;
      RowSurface src(c.source), sdl(c.target), ours(c.target);
      Fill(src, random, srcAlpha);
      Fill(sdl, random, false);
      for (int y = 0; y < kRowH; ++y) std::memcpy(ours.Row(y), sdl.Row(y), kRowW * 4);
      SDL_SetSurfaceBlendMode(src.s, c.mode);
      SDL_SetSurfaceColorMod(src.s, c.tint.r, c.tint.g, c.tint.b);
      SDL_SetSurfaceAlphaMod(src.s, c.tint.a);
      ASSERT_EQ(SDL_BlitSurface(src.s, nullptr, sdl.s, nullptr), 0) << SDL_GetError();
      for (int y = 0; y < kRowH; ++y) {
        const std::uint32_t* from = src.Row(y);
        if (c.tint.Plain()) {
          engine::BlendRow(ours.Row(y), from, kRowW);
        } else if (!srcAlpha && c.tint.r == 255 && c.tint.g == 255 && c.tint.b == 255) {
          engine::FadeRow(ours.Row(y), from, kRowW, c.tint.a);
        } else {
          engine::BlendRowTinted(ours.Row(y), from, kRowW, c.tint, srcAlpha, dstAlpha);
        }
      }
      EXPECT_EQ(Difference(sdl, ours), "");
    }
  });
}

TEST(SdlBlendRows, BlendedFillsMatchSdlsByteForByte) {
  const RowTint colors[] = {{255, 255, 255, 1}, {255, 255, 255, 128}, {255, 255, 255, 254},
                            {12, 200, 99, 77},  {0, 0, 0, 255},       {255, 255, 255, 0}};
  std::mt19937 random(11);
  EachKernel([&] {
    for (Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888})
      for (const RowTint& color : colors) {
        SCOPED_TRACE(std::string(SDL_GetPixelFormatName(format)) + " alpha " +
                     std::to_string(color.a));
        RowSurface sdl(format), ours(format);
        Fill(sdl, random, false);
        for (int y = 0; y < kRowH; ++y) std::memcpy(ours.Row(y), sdl.Row(y), kRowW * 4);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdl.s);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRect(renderer, nullptr);
        SDL_RenderPresent(renderer);
        SDL_DestroyRenderer(renderer);
        for (int y = 0; y < kRowH; ++y)
          engine::FillRowBlended(ours.Row(y), kRowW, color, format == SDL_PIXELFORMAT_ARGB8888);
        EXPECT_EQ(Difference(sdl, ours), "");
      }
  });
}

}  // namespace

// Lines through a picture in every direction, steps of under a pixel and of several, starting
// anywhere inside: each way of sampling takes the pixel under every step.
TEST(SdlBlendRows, SampledRowsTakeThePixelUnderEachStep) {
  constexpr int kPicW = 97, kPicH = 61;
  std::vector<std::uint32_t> picture(kPicW * kPicH);
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<std::uint32_t>(i);
  std::mt19937 random(3);
  EachKernel([&] {
    for (int line = 0; line < 200; ++line) {
      // A line that stays inside: from a point inside toward another, in n steps.
      const int n = 1 + static_cast<int>(random() % 90);
      const std::int32_t u0 = static_cast<std::int32_t>(random() % (kPicW << 16));
      const std::int32_t v0 = static_cast<std::int32_t>(random() % (kPicH << 16));
      const std::int32_t u1 = static_cast<std::int32_t>(random() % (kPicW << 16));
      const std::int32_t v1 = static_cast<std::int32_t>(random() % (kPicH << 16));
      const std::int32_t du = (u1 - u0) / n, dv = (v1 - v0) / n;
      std::vector<std::uint32_t> row(static_cast<std::size_t>(n) + 1, 0xdeadbeefu);
      engine::SampleRow(row.data(), n, picture.data(), kPicW, u0, v0, du, dv);
      for (int k = 0; k < n; ++k) {
        const std::int32_t u = u0 + du * k, v = v0 + dv * k;
        ASSERT_EQ(row[k], picture[(v >> 16) * kPicW + (u >> 16)])
            << "line " << line << " step " << k;
      }
      EXPECT_EQ(row[n], 0xdeadbeefu) << "nothing written past the row";
    }
  });
}

// An opaque picture shown at twice its size: each way of sampling its rows gives exactly its
// scaled copy's pixels, in every row (the first and last are mixed from one row only), for
// pictures of odd and even sizes down to a pixel and a region inside a larger picture, for whole
// rows and for pieces of them starting anywhere (a box's edge, a single pixel at the first and
// last column), writing nothing past the piece.
TEST(SdlBlendRows, DoubledRowsAreTheScaledCopysPixels) {
  struct Case {
    int texW, texH;
    engine::Rect uv;
  };
  const Case cases[] = {{1, 1, {0, 0, 1, 1}},   {1, 5, {0, 0, 1, 5}},     {2, 2, {0, 0, 2, 2}},
                        {3, 7, {0, 0, 3, 7}},   {8, 3, {0, 0, 8, 3}},     {17, 16, {0, 0, 17, 16}},
                        {64, 9, {0, 0, 64, 9}}, {97, 33, {0, 0, 97, 33}}, {60, 40, {7, 5, 41, 23}}};
  std::mt19937 random(5);
  EachKernel([&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.texW) + "x" + std::to_string(c.texH) + " region at " +
                   std::to_string(c.uv.x) + "," + std::to_string(c.uv.y));
      std::vector<std::uint8_t> rgba(static_cast<std::size_t>(c.texW) * c.texH * 4);
      for (std::size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(random());
      const int w = 2 * static_cast<int>(c.uv.width), h = 2 * static_cast<int>(c.uv.height);
      bool opaque = false;
      const std::vector<std::uint32_t> copy = engine::ScaleRegion(
          rgba, c.texW, c.texH, c.uv, w, h, false, false, engine::Material::Default, opaque);
      ASSERT_TRUE(opaque);
      const std::optional<engine::PixelRegion> region =
          engine::DoubledRegion(c.texW, c.texH, c.uv, w, h);
      ASSERT_TRUE(region);
      const std::vector<std::uint32_t> picture = engine::RgbaToArgb(rgba);
      const std::uint32_t* start = picture.data() + region->y * c.texW + region->x;
      std::vector<std::uint32_t> row(static_cast<std::size_t>(w) + 1);
      for (int y = 0; y < h; ++y) {
        // The whole row, then pieces: from each edge, single pixels, random spans.
        std::vector<std::pair<int, int>> spans = {
            {0, w}, {0, 1}, {w - 1, 1}, {1, w - 1}, {0, w - 1}};
        for (int k = 0; k < 6; ++k) {
          const int x = static_cast<int>(random() % static_cast<unsigned>(w));
          spans.emplace_back(x, 1 + static_cast<int>(random() % static_cast<unsigned>(w - x)));
        }
        for (const auto& [x, n] : spans) {
          if (n <= 0) continue;
          std::fill(row.begin(), row.end(), 0xdeadbeefu);
          engine::DoubledRow(row.data(), start, c.texW, region->w, region->h, x, y, n);
          for (int i = 0; i < n; ++i)
            ASSERT_EQ(row[static_cast<std::size_t>(i)],
                      copy[static_cast<std::size_t>(y) * w + x + i])
                << "row " << y << " pixel " << x + i << " of a piece from " << x << ", " << n
                << " long";
          ASSERT_EQ(row[static_cast<std::size_t>(n)], 0xdeadbeefu) << "written past the piece";
        }
      }
    }
  });
}
