// SdlRenderer on SDL's software renderer drawing into a plain surface (no window, no video
// driver): lists laid out larger than the target, as the game's 1920x1080 layout is in a smaller
// window, come out like the engine's software renderer draws them at the target's size, from
// scaled copies made once a picture's size holds.
#include "engine/backend/sdl_renderer.h"

#include "tests/engine/backend/disc_picture.h"

#include "engine/backend/sdl_blend_rows.h"
#include "engine/render/software_renderer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <random>
#include <string>

namespace {

using engine::DrawList;
using engine::DrawQuad;
using engine::Material;
using engine::SdlRenderer;
using engine::Texture;
using engine::Vec2;

// The disc picture, made lazily so the test sees pixels being dropped.
std::shared_ptr<Texture> Disc(int size) {
  auto decode = [size](std::vector<std::uint8_t>& rgba, std::string&) {
    rgba = testing_support::DiscPixels(size);
    return true;
  };
  return Texture::CreateLazy(size, size, decode, "disc");
}

// An opaque picture: a smooth ramp in both directions.
std::shared_ptr<Texture> Ramp(int w, int h) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
      p[0] = static_cast<std::uint8_t>(255 * x / (w - 1));
      p[1] = static_cast<std::uint8_t>(255 * y / (h - 1));
      p[2] = 90;
      p[3] = 255;
    }
  return Texture::Create(w, h, std::move(rgba), "ramp");
}

// An upright quad from its bottom-left corner; mirrored when `mirrored`.
DrawQuad Upright(const Texture* t, Vec2 at, Vec2 size, bool mirrored = false) {
  DrawQuad q;
  q.texture = t;
  q.uv = {0.f, 0.f, static_cast<float>(t->width), static_cast<float>(t->height)};
  const float l = at.x, r = at.x + size.x, b = at.y, top = at.y + size.y;
  if (mirrored) {
    q.corners[0] = {r, b};
    q.corners[1] = {r, top};
    q.corners[2] = {l, top};
    q.corners[3] = {l, b};
  } else {
    q.corners[0] = {l, b};
    q.corners[1] = {l, top};
    q.corners[2] = {r, top};
    q.corners[3] = {r, b};
  }
  return q;
}

// The same list with every coordinate times `k`: what a window of that scale shows.
DrawList Scaled(const DrawList& list, float k) {
  DrawList out = list;
  out.width = static_cast<int>(std::lround(list.width * k));
  out.height = static_cast<int>(std::lround(list.height * k));
  for (DrawQuad& q : out.quads) {
    for (Vec2& c : q.corners) c = c * k;
    if (q.clipped) q.clip = {q.clip.x * k, q.clip.y * k, q.clip.width * k, q.clip.height * k};
  }
  return out;
}

class SdlRendererTest : public ::testing::Test {
 protected:
  static constexpr int kW = 320, kH = 240;
  SdlRendererTest() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (renderer_) {
      SDL_Surface* target = surface_;
      drawer_ = std::make_unique<SdlRenderer>(renderer_, true, [target] { return target; });
    }
  }
  ~SdlRendererTest() override {
    drawer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }

  std::vector<std::uint8_t> Read() {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kW) * kH * 4);
    EXPECT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), kW * 4),
              0)
        << SDL_GetError();
    return rgba;
  }

  // Mean and worst channel difference against the engine's software renderer.
  void ExpectLikeTheSoftwareRenderer(const DrawList& onScreen, double meanLimit, int worstLimit) {
    const std::vector<std::uint8_t> shown = Read();
    const engine::RgbaImage reference = engine::SoftwareRenderer(1).Render(onScreen);
    ASSERT_EQ(reference.rgba.size(), shown.size());
    double sum = 0;
    int worst = 0;
    for (std::size_t i = 0; i < shown.size(); i += 4) {
      int d = 0;
      for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(shown[i + k] - reference.rgba[i + k]));
      sum += d;
      worst = std::max(worst, d);
    }
    EXPECT_LT(sum / (kW * kH), meanLimit);
    EXPECT_LE(worst, worstLimit);
  }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderer> drawer_;
};

TEST_F(SdlRendererTest, ALargerLayoutLooksLikeTheSoftwareRendererAtTheWindowSize) {
  ASSERT_TRUE(drawer_) << SDL_GetError();
  auto disc = Disc(64);
  auto ramp = Ramp(96, 72);
  // Laid out at 480x360 for a 320x240 target: everything shrinks to 2/3.
  DrawList list;
  list.width = 480;
  list.height = 360;
  list.clear = {0.2f, 0.3f, 0.4f, 1.f};
  list.quads.push_back(Upright(ramp.get(), {0, 0}, {480, 360}));  // opaque background
  list.quads.push_back(Upright(disc.get(), {30, 30}, {120, 120}));
  list.quads.push_back(Upright(disc.get(), {150, 30}, {120, 120}, true));
  DrawQuad faded = Upright(ramp.get(), {270, 30}, {120, 90});
  faded.tint = {1.f, 0.5f, 0.5f, 0.5f};  // an opaque picture drawn translucent still blends
  list.quads.push_back(faded);
  DrawQuad silhouette = Upright(disc.get(), {30, 200}, {120, 120});
  silhouette.material = Material::Silhouette;
  silhouette.tint = {1.f, 0.f, 0.f, 0.6f};
  list.quads.push_back(silhouette);
  DrawQuad white = Upright(disc.get(), {180, 200}, {72, 72});
  white.material = Material::WhiteFill;
  white.tint = {1.f, 0.5f, 0.f, 1.f};
  list.quads.push_back(white);
  DrawQuad region = Upright(disc.get(), {300, 200}, {96, 96});
  region.uv = {32.f, 0.f, 32.f, 32.f};  // the top-right quarter
  region.clipped = true;
  region.clip = {300, 200, 60, 96};
  list.quads.push_back(region);

  ASSERT_TRUE(drawer_->Draw(list));
  EXPECT_EQ(drawer_->ScaledCopies(), 7) << "every resized picture drawn from a scaled copy";
  EXPECT_FALSE(disc->HasPixels()) << "SDL holds the copies; the picture's pixels are dropped";
  ExpectLikeTheSoftwareRenderer(Scaled(list, 2.f / 3.f), 1.0, 40);
  ASSERT_TRUE(drawer_->Draw(list));
  EXPECT_EQ(drawer_->ScaledCopies(), 7) << "the next frame reuses them";
  ExpectLikeTheSoftwareRenderer(Scaled(list, 2.f / 3.f), 1.0, 40);
}

TEST_F(SdlRendererTest, ASizeThatKeepsChangingIsStretchedUntilItHoldsAndUnusedCopiesGo) {
  ASSERT_TRUE(drawer_) << SDL_GetError();
  auto disc = Disc(64);
  DrawList list;
  list.width = kW;
  list.height = kH;
  auto frame = [&](float size) {
    list.quads = {Upright(disc.get(), {20, 20}, {size, size})};
    ASSERT_TRUE(drawer_->Draw(list));
  };
  frame(100.f);
  EXPECT_EQ(drawer_->ScaledCopies(), 1) << "a picture seen for the first time is taken as still";
  for (float size = 101.f; size < 109.f; size += 1.f) frame(size);
  EXPECT_EQ(drawer_->ScaledCopies(), 1) << "no copy per frame while the size changes";
  ExpectLikeTheSoftwareRenderer(list, 3.0, 255);  // nearest-texel stretching meanwhile
  frame(109.f);
  EXPECT_EQ(drawer_->ScaledCopies(), 1) << "held for one frame only";
  frame(109.f);
  EXPECT_EQ(drawer_->ScaledCopies(), 2);
  ExpectLikeTheSoftwareRenderer(list, 1.0, 40);
  for (long i = 0; i <= engine::kUnusedFramesBeforeFree; ++i) frame(109.f);
  EXPECT_EQ(drawer_->ScaledCopies(), 1) << "the copy at the first size was freed";
}

// Copies freed on an 800x600 software target of its own.
class SdlRendererFreeing : public ::testing::Test {
 protected:
  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

// A large copy (a background's, the rays') that no frame draws any more is let go after half a
// second of drawn frames; a small one is kept for two seconds, in case it comes back.
TEST_F(SdlRendererFreeing, LargeCopiesUnusedGoSoonerThanSmallOnes) {
  SdlRenderer drawer(renderer_, true);
  auto big = Ramp(700, 500);  // its copy at 600x450 holds 1.03 MiB
  auto small = Disc(64);
  DrawList list;
  list.width = 800;
  list.height = 600;
  list.quads = {Upright(big.get(), {0, 0}, {600, 450}), Upright(small.get(), {650, 450}, {90, 90})};
  ASSERT_TRUE(drawer.Draw(list));
  ASSERT_EQ(drawer.ScaledCopies(), 2);
  list.quads.clear();  // every later frame is drawn whole, without either picture
  for (long i = 0; i <= engine::kUnusedFramesBeforeFreeLarge; ++i) ASSERT_TRUE(drawer.Draw(list));
  EXPECT_EQ(drawer.ScaledCopies(), 1) << "the large copy went";
  for (long i = engine::kUnusedFramesBeforeFreeLarge; i < engine::kUnusedFramesBeforeFree; ++i)
    ASSERT_TRUE(drawer.Draw(list));
  EXPECT_EQ(drawer.ScaledCopies(), 0) << "and then the small one";
}

// A large picture sliding by fractions of a pixel flips between two sizes a pixel apart: the
// wider size is drawn from the narrower one's copy, stretched, until it holds long enough for a
// copy of its own, and the copy a size no longer drawn goes as soon as any large copy does, since
// the size coming back is drawn from the copy in use without decoding the picture again.
TEST_F(SdlRendererFreeing, ASizeAPixelOffACopyIsDrawnFromItUntilItHolds) {
  SdlRenderer drawer(renderer_, true);
  int decodes = 0;
  auto big = Texture::CreateLazy(
      700, 500,
      [&decodes](std::vector<std::uint8_t>& rgba, std::string&) {
        ++decodes;
        rgba.assign(std::size_t{700} * 500 * 4, 200);
        return true;
      },
      "big");
  DrawList list;
  list.width = 800;
  list.height = 600;
  auto frame = [&](float width) {
    list.quads = {Upright(big.get(), {0, 0}, {width, 450})};
    ASSERT_TRUE(drawer.Draw(list));
  };
  frame(600.f);
  for (long i = 0; i < engine::kNeighbourSizeFrames; ++i) frame(601.f);
  EXPECT_EQ(drawer.ScaledCopies(), 1) << "the wider size waits, drawn from the copy it has";
  EXPECT_EQ(decodes, 1);
  frame(601.f);
  EXPECT_EQ(drawer.ScaledCopies(), 2) << "held long enough: a copy of its own";
  EXPECT_EQ(decodes, 2);
  for (long i = 0; i <= engine::kUnusedFramesBeforeFreeLarge; ++i) frame(600.f);
  EXPECT_EQ(drawer.ScaledCopies(), 1) << "the size no longer drawn went";
  frame(601.f);
  EXPECT_EQ(drawer.ScaledCopies(), 1) << "and coming back it is drawn from the one in use";
  EXPECT_EQ(decodes, 2);
}

// A large picture breathing or bouncing around its rest (a character's body, a pixel or a few
// taller and back) is drawn from the copy at its rest, stretched, instead of a copy per height,
// each decoding the picture again; it still looks like the software renderer's. A size further
// off (more than kNearSizeShare) gets its own copy once it holds, and so does a near size that
// holds for kNeighbourSizeFrames; a small picture's near size gets its own at once, as before.
TEST_F(SdlRendererTest, APictureBreathingAroundItsRestIsDrawnFromTheCopyAtItsRest) {
  ASSERT_TRUE(drawer_) << SDL_GetError();
  std::atomic<int> decodes = 0;
  auto body = Texture::CreateLazy(
      64, 64,
      [&decodes](std::vector<std::uint8_t>& rgba, std::string&) {
        ++decodes;
        rgba = testing_support::DiscPixels(64);
        return true;
      },
      "body");
  auto twin = Disc(64);  // the software renderer's reference draws this one (it decodes too)
  DrawList list;
  list.width = kW;
  list.height = kH;
  list.clear = {0.2f, 0.3f, 0.4f, 1.f};
  auto frame = [&](const Texture* t, float w, float h) {
    list.quads = {Upright(t, {5, 5}, {w, h})};
    ASSERT_TRUE(drawer_->Draw(list));
  };
  struct Case {
    float w, h;
    int frames;
    int copies, decodes;
  };
  // Its copy at rest holds 310 x 228 pixels (276 KiB: a large one).
  const Case breath[] = {
      {310, 228, 1, 1, 1},  // at rest: its copy
      {310, 229, 4, 1, 1},
      {310, 231, 6, 1, 1},
      {312, 233, 9, 1, 1},  // breathing in
      {310, 230, 3, 1, 1},
      {308, 227, 5, 1, 1},
      {310, 223, 8, 1, 1},  // and out, under the rest
      {310, 220, 2, 2, 3},  // too far: its own (stretched from the picture meanwhile)
      {310, 224, static_cast<int>(engine::kNeighbourSizeFrames) + 1, 3, 4},  // held: its own
  };
  for (const Case& c : breath) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    for (int i = 0; i < c.frames; ++i) frame(body.get(), c.w, c.h);
    EXPECT_EQ(drawer_->ScaledCopies(), c.copies);
    EXPECT_EQ(decodes, c.decodes);
    DrawList reference = list;
    reference.quads[0].texture = twin.get();
    ExpectLikeTheSoftwareRenderer(reference, 1.0, 40);
  }
  auto small = Disc(64);
  frame(small.get(), 100, 100);
  const int copies = drawer_->ScaledCopies();
  frame(small.get(), 100, 102);
  frame(small.get(), 100, 102);
  EXPECT_EQ(drawer_->ScaledCopies(), copies + 1) << "a small copy per size";
}

// Pictures sliding by fractions of a pixel cover 101 and 100 pixels in turn: each is drawn from
// the copy it has (without its last column at 100), not decoded again for a copy per size; once
// they rest at the smaller size for long enough they get that size's copies, one a frame, and
// the frames they arrive in are drawn again.
TEST_F(SdlRendererTest, PicturesSlidingByFractionsOfAPixelKeepTheirCopiesUntilTheyRest) {
  ASSERT_TRUE(drawer_) << SDL_GetError();
  std::atomic<int> decodes = 0;  // the pictures decode side by side on the renderer's threads
  auto counted = [&decodes] {
    return Texture::CreateLazy(
        64, 64,
        [&decodes](std::vector<std::uint8_t>& rgba, std::string&) {
          ++decodes;
          rgba = testing_support::DiscPixels(64);
          return true;
        },
        "disc");
  };
  auto left = counted(), right = counted();
  DrawList list;
  list.width = kW;
  list.height = kH;
  auto frame = [&](float x) {
    list.quads = {Upright(left.get(), {x, 20.f}, {100.5f, 100.5f}),
                  Upright(right.get(), {x + 110.f, 20.f}, {100.5f, 100.5f})};
    ASSERT_TRUE(drawer_->Draw(list, true));
  };
  frame(20.f);
  ASSERT_EQ(drawer_->ScaledCopies(), 2);
  for (int i = 1; i <= 30; ++i) frame(20.f + 0.3f * static_cast<float>(i));
  EXPECT_EQ(drawer_->ScaledCopies(), 2) << "no copy per size while they slide";
  EXPECT_EQ(decodes, 2);

  frame(20.7f);                                   // both cover 100 pixels from here on
  ExpectLikeTheSoftwareRenderer(list, 1.0, 255);  // one column short of their copies meanwhile
  int rested = 0;
  while (drawer_->ScaledCopies() == 2 && rested <= engine::kNeighbourSizeFrames + 1) {
    frame(20.7f);
    ++rested;
  }
  EXPECT_EQ(rested, engine::kNeighbourSizeFrames);
  EXPECT_EQ(drawer_->ScaledCopies(), 3) << "one picture's own copy in the frame they settle";
  EXPECT_TRUE(drawer_->LastFrameChanged()) << "the frame a copy arrives in is drawn";
  frame(20.7f);
  EXPECT_EQ(drawer_->ScaledCopies(), 4) << "the other's in the next";
  EXPECT_TRUE(drawer_->LastFrameChanged());
  ExpectLikeTheSoftwareRenderer(list, 1.0, 40);
}

// A quad of `size` turned by `degrees` about its centre `at`; with `shear` its top edge slides
// sideways, so it is no rectangle and goes to triangles.
DrawQuad Turned(const Texture* t, Vec2 at, Vec2 size, float degrees, float shear = 0.f) {
  DrawQuad q = Upright(t, {0, 0}, size);
  const float a = degrees * engine::kPi / 180.f, c = std::cos(a), s = std::sin(a);
  for (Vec2& p : q.corners) {
    if (p.y > 0.f) p.x += shear;
    const Vec2 d = p - size * 0.5f;
    p = at + Vec2{d.x * c - d.y * s, d.x * s + d.y * c};
  }
  return q;
}

// A turned picture shown at fewer pixels than its own is turned from a copy scaled to its size
// (not stretched and turned again by SDL in every box it is drawn in), and looks like the
// software renderer's; so is one whose edges lean by less than a pixel (a skeleton's squash and
// stretch). SDL holds no texture of the picture itself beside the copy. One shown larger than
// its pixels is turned from the picture's own pixels (its region's, in its material), whether the
// renderer draws into the target itself or hands SDL a texture of the turned pixels: SDL holds
// no texture of the picture either. One that leans more is no rectangle and goes to triangles,
// from the picture's own texture.
TEST_F(SdlRendererTest, ATurnedResizedPictureIsTurnedFromACopyAtItsSize) {
  ASSERT_TRUE(drawer_) << SDL_GetError();
  auto big = Disc(240);
  auto small = Disc(64);
  DrawList list;
  list.width = kW;
  list.height = kH;
  list.clear = {0.2f, 0.3f, 0.4f, 1.f};
  struct Case {
    const Texture* picture;
    float degrees, shear;
    int copies, whole;  // scaled copies (or the picture's pixels), pictures uploaded whole
    Material material = Material::Default;
  };
  for (const Case c : {Case{big.get(), 30.f, 0.f, 1, 0}, Case{big.get(), 31.f, 0.f, 1, 0},
                       Case{big.get(), 31.f, 0.8f, 1, 0}, Case{big.get(), 31.f, 4.f, 0, 1},
                       Case{small.get(), 30.f, 0.f, 1, 0}, Case{small.get(), 31.f, 0.8f, 1, 0},
                       Case{small.get(), 30.f, 0.f, 1, 0, Material::Silhouette},
                       Case{small.get(), 30.f, 0.f, 1, 0, Material::WhiteFill}})
    for (const bool intoTarget : {true, false}) {
      SCOPED_TRACE(c.picture->name + " " + std::to_string(c.picture->width) + " px, " +
                   std::to_string(c.degrees) + " degrees, shear " + std::to_string(c.shear) +
                   ", material " + std::to_string(static_cast<int>(c.material)) +
                   (intoTarget ? ", drawn into the target" : ", through SDL"));
      SDL_Surface* target = surface_;
      SdlRenderer drawer(
          renderer_, true,
          intoTarget ? std::function<SDL_Surface*()>([target] { return target; }) : nullptr);
      ASSERT_EQ(drawer.DrawsPixels(), intoTarget);
      list.quads = {Turned(c.picture, {160, 120}, {150, 150}, c.degrees, c.shear)};
      list.quads[0].material = c.material;
      ASSERT_TRUE(drawer.Draw(list));
      EXPECT_EQ(drawer.ScaledCopies(), c.copies);
      EXPECT_EQ(drawer.CachedTextures() - drawer.ScaledCopies(), c.whole);
      ExpectLikeTheSoftwareRenderer(list, 1.5, 255);
    }
  // Pictures drawn only from their turned copies are not decoded again for later frames (a
  // frame decodes the new pictures it needs side by side, and those would wait undrawn).
  SdlRenderer drawer(renderer_, true);
  list.quads = {Turned(big.get(), {100, 120}, {150, 150}, 20.f),
                Turned(small.get(), {220, 120}, {50, 50}, 40.f)};
  for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(drawer.Draw(list));
  EXPECT_FALSE(big->HasPixels());
  EXPECT_FALSE(small->HasPixels());
}

// Two pictures of the target's size are the same, or where they differ is told.
void ExpectSamePixels(const std::vector<std::uint8_t>& shown, const std::vector<std::uint8_t>& want,
                      int width = 320) {
  ASSERT_EQ(shown.size(), want.size());
  long differ = 0;
  int x0 = width, y0 = 1 << 20, x1 = -1, y1 = -1;
  for (std::size_t i = 0; i < shown.size(); i += 4) {
    if (std::equal(&shown[i], &shown[i] + 4, &want[i])) continue;
    ++differ;
    const int x = static_cast<int>(i / 4) % width, y = static_cast<int>(i / 4) / width;
    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  EXPECT_EQ(differ, 0) << "pixels differ within x " << x0 << ".." << x1 << ", y " << y0 << ".."
                       << y1;
}

// Frames drawn in part over the frame before, with the copies and blended fills drawn into the
// target's pixels by the renderer itself, come out exactly as the same frames drawn whole by
// SDL alone, on targets with and without alpha, laid out at the target's size and larger:
// moves, tint and fade changes, quads that come and go, turned and sheared pictures (a round
// one spinning: its box is its round reach, not its turned square; one shown larger than its
// pixels, turned from them, tinted and fading), clips, flat quads, two
// changes far apart, changes under and across the edge of a small opaque picture (only what
// that covers whole is left undrawn beneath it), and a flash over everything.
TEST(SdlRendererPixelsTest, FramesDrawnInPartMatchThemDrawnWholeBySdl) {
  auto disc = Disc(64);
  auto bigDisc = Disc(160);
  auto smallDisc = Disc(24);
  auto ramp = Ramp(96, 72);
  constexpr int kW = 320, kH = 240;
  for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888})
    for (const float k : {1.f, 1.5f}) {
      SCOPED_TRACE(std::string(SDL_GetPixelFormatName(format)) + ", layout " + std::to_string(k) +
                   " x the target");
      SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format);
      SDL_Renderer* targetRenderer = SDL_CreateSoftwareRenderer(target);
      ASSERT_NE(targetRenderer, nullptr) << SDL_GetError();
      auto drawer =
          std::make_unique<SdlRenderer>(targetRenderer, true, [target] { return target; });
      ASSERT_TRUE(drawer->DrawsPixels());
      auto read = [&] {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kW) * kH * 4);
        SDL_RenderReadPixels(targetRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), kW * 4);
        return rgba;
      };
      auto frame = [&](float step) {
        DrawList list;
        list.width = static_cast<int>(kW * k);
        list.height = static_cast<int>(kH * k);
        list.clear = {0.1f, 0.2f, 0.3f, 1.f};
        list.quads.push_back(Upright(ramp.get(), {0, 0}, {kW * k, kH * k}));
        list.quads.push_back(Upright(disc.get(), {10 + step * 7, 20}, {60, 60}));
        DrawQuad tinted = Upright(disc.get(), {200, 150}, {50, 50});
        tinted.tint = {1.f, 1.f - step * 0.2f, 0.5f, 1.f};
        list.quads.push_back(tinted);
        if (step < 2) list.quads.push_back(Upright(disc.get(), {120, 40}, {40, 40}));
        // Moving under the opaque cover below, then beneath it and out past its edge.
        list.quads.push_back(Upright(disc.get(), {212 + step * 4, 22}, {10, 10}));
        list.quads.push_back(Upright(ramp.get(), {200, 14}, {48, 36}));
        list.quads.push_back(Upright(disc.get(), {236 + step * 5, 30}, {16, 16}));
        if (step >= 1) list.quads.push_back(Upright(ramp.get(), {250, 10}, {30, 20}));
        list.quads.push_back(Turned(bigDisc.get(), {70, 60}, {64, 64}, 7.f + step * 33.f));
        list.quads.push_back(Turned(disc.get(), {90, 170}, {48, 48}, 10.f + step * 25.f));
        list.quads.push_back(Turned(disc.get(), {160, 100}, {40, 40}, 0.f, 6.f + step * 3.f));
        // Shown at more than twice its pixels, tinted, cut by a clip of its own.
        DrawQuad tiny = Turned(smallDisc.get(), {235, 95}, {56, 56}, 12.f + step * 29.f);
        tiny.tint = {1.f, 0.8f, 0.6f, 0.9f - step * 0.1f};
        tiny.clipped = true;
        tiny.clip = {215, 80, 45, 60};
        list.quads.push_back(tiny);
        DrawQuad clipped = Upright(disc.get(), {260 + step * 4, 160}, {50, 50});
        clipped.clipped = true;
        clipped.clip = {270, 150, 30, 40};
        list.quads.push_back(clipped);
        DrawQuad flat;
        const float x = 20 + step * 9;
        flat.corners[0] = {x, 110};
        flat.corners[1] = {x, 130};
        flat.corners[2] = {x + 25, 130};
        flat.corners[3] = {x + 25, 110};
        flat.tint = {0.9f, 0.3f, 0.1f, 0.7f};
        list.quads.push_back(flat);
        DrawQuad faded = Upright(ramp.get(), {150, 190}, {40, 30});
        faded.tint = {1.f, 1.f, 1.f, 0.9f - step * 0.2f};
        list.quads.push_back(faded);
        if (step >= 3) {
          DrawQuad flash;
          flash.corners[0] = {0, 0};
          flash.corners[1] = {0, static_cast<float>(kH)};
          flash.corners[2] = {static_cast<float>(kW), static_cast<float>(kH)};
          flash.corners[3] = {static_cast<float>(kW), 0};
          flash.tint = {1.f, 1.f, 1.f, 0.3f + (step - 3) * 0.4f};
          list.quads.push_back(flash);
        }
        return Scaled(list, k);
      };
      // The same frames drawn whole by a second renderer: what the target must show each time.
      // It sees every frame the first one sees, so both hold the same scaled copies.
      SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format);
      SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
      auto reference = std::make_unique<SdlRenderer>(renderer, true);
      ASSERT_FALSE(reference->DrawsPixels());
      auto whole = [&](const DrawList& list) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kW) * kH * 4);
        EXPECT_TRUE(reference->Draw(list));
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), kW * 4);
        return rgba;
      };

      ASSERT_TRUE(drawer->Draw(frame(0.f)));
      whole(frame(0.f));
      const long whole0 = drawer->WholeFrames();
      for (const float step : {0.f, 0.5f, 1.f, 1.5f, 2.f, 2.5f, 3.f, 3.5f}) {
        SCOPED_TRACE("step " + std::to_string(step));
        const DrawList list = frame(step);
        ASSERT_TRUE(drawer->Draw(list, true));
        ExpectSamePixels(read(), whole(list));
        // (In the larger layout the pictures' scaled copies arrive with the repeated frame.)
        if (k == 1.f && step == 0.f) {
          EXPECT_FALSE(drawer->LastFrameChanged()) << "the same frame again draws nothing";
        }
      }
      // On this small target a frame where most things change is drawn whole, as is a flash.
      EXPECT_LE(drawer->WholeFrames() - whole0, 4) << "most frames were drawn in part";
      reference.reset();
      SDL_DestroyRenderer(renderer);
      SDL_FreeSurface(surface);
      drawer.reset();
      SDL_DestroyRenderer(targetRenderer);
      SDL_FreeSurface(target);
    }
}

// A large picture at a size near its copy's, drawn from that copy stretched, comes out exactly as
// SDL stretches the copy, on targets with and without alpha: an opaque ramp (copied) and a disc
// (blended), plain, tinted and faded, wider, narrower, taller and lower, drawn whole and in the
// part a picture moving across them redraws.
TEST(SdlRendererPixelsTest, SizesNearACopyAreStretchedFromItAsSdlStretchesTheCopy) {
  auto disc = Disc(64);
  auto ramp = Ramp(96, 72);
  auto mover = Disc(64);
  constexpr int kW = 640, kH = 480;  // room for four large pictures
  for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
    SCOPED_TRACE(SDL_GetPixelFormatName(format));
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format);
    SDL_Renderer* targetRenderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(targetRenderer, nullptr) << SDL_GetError();
    auto drawer = std::make_unique<SdlRenderer>(targetRenderer, true, [target] { return target; });
    ASSERT_TRUE(drawer->DrawsPixels());
    // The same frames drawn whole by SDL alone, from the same copies held as SDL textures.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    auto reference = std::make_unique<SdlRenderer>(renderer, true);
    auto read = [](SDL_Renderer* r) {
      std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kW) * kH * 4);
      SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), kW * 4);
      return rgba;
    };
    auto frame = [&](float dw, float dh, float moverX) {
      DrawList list;
      list.width = kW;
      list.height = kH;
      list.clear = {0.1f, 0.2f, 0.3f, 1.f};
      list.quads.push_back(Upright(ramp.get(), {5, 5}, {310 + dw, 230 + dh}));
      list.quads.push_back(Upright(disc.get(), {325, 5}, {310 - dh, 230 + dw}));
      DrawQuad tinted = Upright(disc.get(), {325, 245}, {310 + dh, 230 - dw});
      tinted.tint = {1.f, 0.6f, 0.3f, 1.f};
      list.quads.push_back(tinted);
      DrawQuad faded = Upright(ramp.get(), {5, 245}, {310 - dw, 230 - dh});
      faded.tint = {1.f, 1.f, 1.f, 0.6f};
      list.quads.push_back(faded);
      list.quads.push_back(Upright(mover.get(), {moverX, 215}, {50, 50}));
      return list;
    };
    struct Step {
      float dw, dh, moverX;
    };
    // First their own sizes (the copies), then near sizes with the mover still, then moving.
    for (const Step step : std::initializer_list<Step>{{0, 0, 0},
                                                       {0, 0, 0},
                                                       {1, 2, 0},
                                                       {2, 1, 0},
                                                       {-2, -1, 0},
                                                       {2, -2, 0},
                                                       {2, -2, 40},
                                                       {2, -2, 95},
                                                       {-1, 2, 150},
                                                       {-1, 2, 230}}) {
      SCOPED_TRACE(std::to_string(step.dw) + " " + std::to_string(step.dh) + " " +
                   std::to_string(step.moverX));
      const DrawList list = frame(step.dw, step.dh, step.moverX);
      ASSERT_TRUE(drawer->Draw(list, true));
      ASSERT_TRUE(reference->Draw(list));
      ExpectSamePixels(read(targetRenderer), read(renderer), kW);
    }
    EXPECT_EQ(drawer->ScaledCopies(), 3) << "the ramp's, the disc's and the mover's only";
    reference.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    drawer.reset();
    SDL_DestroyRenderer(targetRenderer);
    SDL_FreeSurface(target);
  }
}

// Pictures the renderer draws from their own pixels come out exactly as SDL draws them, on
// targets with and without alpha: stretched while their size changes (plain, tinted, clipped),
// at the picture's own size (inside and past the corner), and those left to SDL (stretched past
// the target's edge, mirrored).
TEST(SdlRendererPixelsTest, PicturesDrawnFromTheirPixelsMatchSdl) {
  auto disc = Disc(64);
  auto ramp = Ramp(96, 72);
  // Drawn by SDL from its first frame on: held by SDL instead (the first frame also draws it
  // from its pixels).
  auto mirrored = Disc(64);
  constexpr int kW = 320, kH = 240;
  for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
    SCOPED_TRACE(SDL_GetPixelFormatName(format));
    SDL_Surface* surfaces[2];
    SDL_Renderer* renderers[2];
    std::unique_ptr<SdlRenderer> drawers[2];
    for (int i = 0; i < 2; ++i) {
      SDL_Surface* target = surfaces[i] = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format);
      renderers[i] = SDL_CreateSoftwareRenderer(target);
      ASSERT_NE(renderers[i], nullptr) << SDL_GetError();
      drawers[i] =
          i == 0 ? std::make_unique<SdlRenderer>(renderers[i], true, [target] { return target; })
                 : std::make_unique<SdlRenderer>(renderers[i], true);
    }
    ASSERT_TRUE(drawers[0]->DrawsPixels());
    for (const float step : {0.f, 1.f, 2.f, 3.f}) {
      SCOPED_TRACE("step " + std::to_string(step));
      DrawList list;
      list.width = kW;
      list.height = kH;
      list.clear = {0.1f, 0.2f, 0.3f, 1.f};
      list.quads.push_back(Upright(ramp.get(), {0, 0}, {kW, kH}));
      // Stretched while their size changes (plain, tinted, clipped, past the left edge), at
      // the picture's own size, and mirrored at it.
      list.quads.push_back(
          Upright(disc.get(), {30 + step * 3, 150}, {30 + step * 11, 26 + step * 7}));
      DrawQuad growing = Upright(disc.get(), {240, 60}, {40 + step * 6, 40 + step * 5});
      growing.tint = {0.8f, 1.f, 0.6f, 0.7f};
      list.quads.push_back(growing);
      DrawQuad cut = Upright(ramp.get(), {180, 60}, {50 + step * 8, 40 + step * 4});
      cut.clipped = true;
      cut.clip = {190, 70, 37, 41};
      list.quads.push_back(cut);
      list.quads.push_back(Upright(disc.get(), {-20, 80}, {50 + step * 9, 50}));
      list.quads.push_back(Upright(ramp.get(), {110 + step * 2, 120}, {96, 72}));
      list.quads.push_back(Upright(ramp.get(), {280 - step * 3, -30}, {96, 72}));
      list.quads.push_back(Upright(mirrored.get(), {200, 100}, {64, 64}, true));
      if (step == 0) list.quads.push_back(Upright(mirrored.get(), {260, 180}, {64, 64}));
      std::vector<std::uint8_t> shown[2];
      for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(drawers[i]->Draw(list));
        shown[i].resize(static_cast<std::size_t>(kW) * kH * 4);
        SDL_RenderReadPixels(renderers[i], nullptr, SDL_PIXELFORMAT_RGBA32, shown[i].data(),
                             kW * 4);
      }
      ExpectSamePixels(shown[0], shown[1]);
    }
    for (int i = 0; i < 2; ++i) {
      drawers[i].reset();
      SDL_DestroyRenderer(renderers[i]);
      SDL_FreeSurface(surfaces[i]);
    }
  }
}

// An opaque picture of random pixels, so every rounding of a sampler shows.
std::shared_ptr<Texture> Noise(int w, int h, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < rgba.size(); ++i)
    rgba[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(random());
  return Texture::Create(w, h, std::move(rgba), "noise");
}

// Opaque pictures shown at exactly twice their pixels (a background filling the target, one
// partly past its left edge, tinted, faded and clipped) hold no scaled copy when the renderer
// draws into the target itself: each changed box is sampled from their own pixels, and frames
// drawn so in part (a picture moving across them and out past the target's corners, boxes of
// every size at every edge) come out exactly as SDL draws them whole from their copies, on
// targets with and without alpha, whichever way the rows are drawn.
TEST(SdlRendererPixelsTest, PicturesShownAtTwiceTheirPixelsAreSampledAsTheyAreDrawn) {
  constexpr int kW = 320, kH = 240;
  auto background = Noise(kW / 2, kH / 2, 1);
  auto side = Noise(61, 41, 2);
  auto disc = Disc(64);
  auto frame = [&](float step) {
    DrawList list;
    list.width = kW;
    list.height = kH;
    list.quads.push_back(Upright(background.get(), {0, 0}, {kW, kH}));
    DrawQuad tinted = Upright(side.get(), {-15, 100}, {122, 82});
    tinted.tint = {1.f, 0.8f - step * 0.1f, 0.6f, 1.f - step * 0.15f};
    list.quads.push_back(tinted);
    DrawQuad cut = Upright(side.get(), {190, 20}, {122, 82});
    cut.clipped = true;
    cut.clip = {201 - step * 3, 31, 77, 53};
    list.quads.push_back(cut);
    list.quads.push_back(Upright(disc.get(), {-30 + step * 55, -25 + step * 38}, {60, 60}));
    list.quads.push_back(Upright(disc.get(), {300 - step * 9, 230}, {1, 1}));
    return list;
  };
  const std::vector<engine::RowKernel> kernels = engine::RowKernels();
  for (const engine::RowKernel kernel : kernels)
    for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
      SCOPED_TRACE(std::string(SDL_GetPixelFormatName(format)) + ", row kernel " +
                   std::to_string(static_cast<int>(kernel)));
      engine::UseRowKernel(kernel);
      SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format);
      SDL_Renderer* targetRenderer = SDL_CreateSoftwareRenderer(target);
      ASSERT_NE(targetRenderer, nullptr) << SDL_GetError();
      auto drawer =
          std::make_unique<SdlRenderer>(targetRenderer, true, [target] { return target; });
      SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format);
      SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
      auto reference = std::make_unique<SdlRenderer>(renderer, true);
      auto read = [](SDL_Renderer* from) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kW) * kH * 4);
        SDL_RenderReadPixels(from, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), kW * 4);
        return rgba;
      };

      DrawList only;
      only.width = kW;
      only.height = kH;
      only.quads = {Upright(background.get(), {0, 0}, {kW, kH})};
      ASSERT_TRUE(drawer->Draw(only));
      EXPECT_EQ(drawer->ScaledCopyBytes(), std::size_t{kW / 2} * (kH / 2) * 4)
          << "the background's own pixels are held, not a copy at twice their size";
      ASSERT_TRUE(reference->Draw(only));
      ExpectSamePixels(read(targetRenderer), read(renderer));

      const long part0 = drawer->PartFrames();
      for (const float step : {0.f, 0.5f, 1.f, 2.f, 3.f, 4.f, 5.f, 6.f, 7.f}) {
        SCOPED_TRACE("step " + std::to_string(step));
        const DrawList list = frame(step);
        ASSERT_TRUE(drawer->Draw(list, true));
        ASSERT_TRUE(reference->Draw(list));
        ExpectSamePixels(read(targetRenderer), read(renderer));
      }
      EXPECT_GE(drawer->PartFrames() - part0, 6) << "most frames were drawn in part";
      reference.reset();
      SDL_DestroyRenderer(renderer);
      SDL_FreeSurface(surface);
      drawer.reset();
      SDL_DestroyRenderer(targetRenderer);
      SDL_FreeSurface(target);
    }
  engine::UseRowKernel(kernels.back());
}

TEST_F(SdlRendererTest, QuadsThatStayButSwapPlacesDrawTheWholeFrame) {
  ASSERT_TRUE(drawer_) << SDL_GetError();
  auto disc = Disc(64);
  auto ramp = Ramp(96, 72);
  DrawList list;
  list.width = kW;
  list.height = kH;
  list.quads = {Upright(ramp.get(), {20, 20}, {80, 60}), Upright(disc.get(), {40, 30}, {64, 64})};
  ASSERT_TRUE(drawer_->Draw(list));
  std::swap(list.quads[0], list.quads[1]);
  const long whole = drawer_->WholeFrames();
  ASSERT_TRUE(drawer_->Draw(list, true));
  EXPECT_EQ(drawer_->WholeFrames(), whole + 1);
  ExpectLikeTheSoftwareRenderer(list, 1.0, 40);
}

// A picture whose every pixel holds its own place (red: x, green: y, blue 255): what a turned
// picture read there shows on screen.
std::shared_ptr<Texture> Places(int w, int h) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = 255;
      p[3] = 255;
    }
  return Texture::Create(w, h, std::move(rgba), "places");
}

// A turned picture shown larger than its pixels, turned from its own pixels straight into the
// target: every screen pixel whose centre falls on the picture's region shows the region's pixel
// under that centre (the nearest, as SDL's turning samples), and no other pixel is touched; on
// random pictures, regions, sizes, angles and places (many partly off the target). A frame drawn
// in part over the one before shows exactly what the same frame drawn whole shows, and what SDL
// shows blending a texture of the whole turned square.
TEST(SdlRendererPixelsTest, PicturesShownLargerAreTurnedFromTheirOwnPixels) {
  constexpr int kW = 320, kH = 240;
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  SDL_Surface* slotTarget = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* slotRenderer = SDL_CreateSoftwareRenderer(slotTarget);
  ASSERT_NE(slotRenderer, nullptr) << SDL_GetError();
  auto read = [&] {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kW) * kH * 4);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), kW * 4);
    return rgba;
  };
  std::mt19937 random(31);
  auto uniform = [&random](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(random);
  };
  auto whole = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  long inPart = 0;
  for (int round = 0; round < 40; ++round) {
    const int w = whole(12, 120), h = whole(12, 120);
    auto picture = Places(w, h);
    DrawList list;
    list.width = kW;
    list.height = kH;
    list.clear = {0.f, 0.f, 0.f, 1.f};
    // Half the rounds show a region of the picture only.
    engine::Rect uv{0.f, 0.f, static_cast<float>(w), static_cast<float>(h)};
    if (round % 2 == 1) {
      uv.x = static_cast<float>(whole(0, w / 3));
      uv.y = static_cast<float>(whole(0, h / 3));
      uv.width = static_cast<float>(whole(4, w - static_cast<int>(uv.x)));
      uv.height = static_cast<float>(whole(4, h - static_cast<int>(uv.y)));
    }
    const double scale = uniform(1.05, 3.5);
    const Vec2 size{static_cast<float>(uv.width * scale), static_cast<float>(uv.height * scale)};
    const Vec2 at{static_cast<float>(uniform(0, kW)), static_cast<float>(uniform(0, kH))};
    const float degrees = static_cast<float>(uniform(-180, 180));
    SCOPED_TRACE("round " + std::to_string(round) + ": " + std::to_string(w) + "x" +
                 std::to_string(h) + " region " + std::to_string(uv.x) + "," +
                 std::to_string(uv.y) + " " + std::to_string(uv.width) + "x" +
                 std::to_string(uv.height) + " at " + std::to_string(scale) + "x, " +
                 std::to_string(degrees) + " degrees");
    DrawQuad q = Turned(picture.get(), at, size, degrees);
    q.uv = uv;
    list.quads = {q};

    auto drawer = std::make_unique<SdlRenderer>(renderer, true, [target] { return target; });
    ASSERT_TRUE(drawer->Draw(list));
    ASSERT_EQ(drawer->CachedTextures(), 1) << "the region's own pixels, no texture of the picture";
    const std::vector<std::uint8_t> shown = read();
    // Where a screen point falls in the region, from the quad's corners (1: the region's top-left,
    // 2: its top-right, 0: its bottom-left), in the region's pixels.
    const Vec2* c = q.corners;
    const double ox = c[1].x, oy = kH - c[1].y;
    const double ax = c[2].x - c[1].x, ay = -(c[2].y - c[1].y);
    const double bx = c[0].x - c[1].x, by = -(c[0].y - c[1].y);
    const double det = ax * by - ay * bx;
    constexpr double kSlack = 0.01;  // of a pixel: the fixed-point steps along a row
    long drawn = 0, wrong = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const double px = x + 0.5 - ox, py = y + 0.5 - oy;
        const double u = (px * by - py * bx) / det * uv.width;
        const double v = (ax * py - ay * px) / det * uv.height;
        const std::uint8_t* p = &shown[(static_cast<std::size_t>(y) * kW + x) * 4];
        const bool on =
            u >= -kSlack && v >= -kSlack && u < uv.width + kSlack && v < uv.height + kSlack;
        const bool surelyOn =
            u >= kSlack && v >= kSlack && u < uv.width - kSlack && v < uv.height - kSlack;
        if (p[2] == 0) {
          if (surelyOn && ++wrong <= 3)
            ADD_FAILURE() << "pixel " << x << "," << y << " not drawn, reads " << u << "," << v;
          continue;
        }
        ++drawn;
        const double iu = p[0] - uv.x, iv = p[1] - uv.y;
        if ((!on || u < iu - kSlack || u >= iu + 1 + kSlack || v < iv - kSlack ||
             v >= iv + 1 + kSlack) &&
            ++wrong <= 3)
          ADD_FAILURE() << "pixel " << x << "," << y << " shows " << iu << "," << iv
                        << " for a centre on " << u << "," << v;
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(drawn, 0) << "its centre is on the target";

    // Turned a little further: drawn in part over this frame, and whole by a renderer of its own.
    list.quads[0] = Turned(picture.get(), at, size, degrees + 7.f);
    list.quads[0].uv = uv;
    ASSERT_TRUE(drawer->Draw(list, true));
    inPart += drawer->PartFrames();
    const std::vector<std::uint8_t> part = read();
    drawer = std::make_unique<SdlRenderer>(renderer, true, [target] { return target; });
    ASSERT_TRUE(drawer->Draw(list));
    ExpectSamePixels(part, read());
    // And as the turned pixels of the whole turned square, handed to SDL as a texture.
    SdlRenderer throughSdl(slotRenderer, true);
    ASSERT_TRUE(throughSdl.Draw(list));
    std::vector<std::uint8_t> slot(part.size());
    SDL_RenderReadPixels(slotRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, slot.data(), kW * 4);
    ExpectSamePixels(part, slot);
  }
  EXPECT_GE(inPart, 20) << "most second frames were drawn in part";
  SDL_DestroyRenderer(slotRenderer);
  SDL_FreeSurface(slotTarget);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

}  // namespace
