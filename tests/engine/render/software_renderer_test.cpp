/*
 * Draws small lists of quads with the software renderer and compares single pixels of the
 * resulting picture. Quads are given in coordinates with y pointing up and painted in list order,
 * while pictures are read with row 0 at the top, so a height y is found near row height - y.
 * Expected pixels are written as 0xRRGGBBAA. The cases cover blending, materials, rotation,
 * clipping, several thread counts, unusable coordinates and saving to PNG.
 */
#include "engine/render/software_renderer.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdio>
#include <filesystem>
#include <limits>

namespace {

using engine::Color;
using engine::DrawList;
using engine::DrawQuad;
using engine::Material;
using engine::Vec2;

// Corners run bottom-left, top-left, top-right, bottom-right. With a texture, the uv rectangle
// spans all of it, measured in texels and not from 0 to 1.
DrawQuad Quad(Vec2 min, Vec2 size, Color tint, const engine::Texture* tex = nullptr) {
  DrawQuad q;
  q.corners[0] = min;
  q.corners[1] = {min.x, min.y + size.y};
  q.corners[2] = min + size;
  q.corners[3] = {min.x + size.x, min.y};
  q.tint = tint;
  q.texture = tex;
  if (tex) q.uv = {0, 0, static_cast<float>(tex->width), static_cast<float>(tex->height)};
  return q;
}

// 2x2 texture: top row red (opaque) and transparent, bottom row green and blue at half alpha.
std::shared_ptr<engine::Texture> Checker() {
  return engine::Texture::Create(2, 2,
                                 {255, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 255, 0, 0, 255, 128});
}

// The clear colour keeps its default, which shows as opaque black wherever the tests expect
// nothing to be drawn.
DrawList Screen(int w, int h) {
  DrawList l;
  l.width = w;
  l.height = h;
  return l;
}

TEST(SoftwareRenderer, FlatQuadsBlendOverTheClearColourWithYUp) {
  DrawList l = Screen(10, 10);
  l.quads.push_back(Quad({0, 0}, {5, 5}, {1, 0, 0, 1}));       // bottom-left, opaque red
  l.quads.push_back(Quad({0, 0}, {10, 10}, {0, 0, 1, 0.5f}));  // half blue over everything
  engine::SoftwareRenderer r(1);
  const engine::RgbaImage img = r.Render(l);
  // Half blue over red puts both channels at 127.5 of 255: red ends at 0x7f and blue at 0x80. Row
  // 8 of 10 is the second from the bottom, inside the red quad.
  EXPECT_EQ(img.Pixel(1, 8), 0x7f0080ffu) << "bottom-left is the last rows of the picture";
  EXPECT_EQ(img.Pixel(8, 1), 0x000080ffu);
}

TEST(SoftwareRenderer, MaterialsAndTint) {
  auto tex = Checker();
  struct Case {
    Material material;
    Color tint;
    std::uint32_t redTexel, greenTexel, transparentTexel;
  };
  const Case cases[] = {
      {Material::Default, {1, 1, 1, 1}, 0xff0000ffu, 0x00ff00ffu, 0x000000ffu},
      {Material::Default, {0.5f, 1, 1, 1}, 0x800000ffu, 0x00ff00ffu, 0x000000ffu},
      {Material::Silhouette, {1, 1, 1, 1}, 0x000000ffu, 0x000000ffu, 0x000000ffu},
      {Material::WhiteFill, {1, 1, 1, 1}, 0xffffffffu, 0xffffffffu, 0x000000ffu},
  };
  for (const Case& c : cases) {
    DrawList l = Screen(20, 20);
    l.clear = {0, 0, 0, 1};
    // Drawn at 10x: the centre of each texel block samples the texel itself.
    DrawQuad q = Quad({0, 0}, {20, 20}, c.tint, tex.get());
    q.material = c.material;
    l.quads.push_back(q);
    engine::SoftwareRenderer r(2);
    const engine::RgbaImage img = r.Render(l);
    // Each texel covers 10 pixels, so (2, 2) lies in the red block, (2, 17) in the green one below
    // it and (17, 2) in the transparent one, where the black clear colour shows through.
    EXPECT_EQ(img.Pixel(2, 2), c.redTexel) << static_cast<int>(c.material);
    EXPECT_EQ(img.Pixel(2, 17), c.greenTexel) << static_cast<int>(c.material);
    EXPECT_EQ(img.Pixel(17, 2), c.transparentTexel) << static_cast<int>(c.material);
  }
}

TEST(SoftwareRenderer, RotatedQuadCoversItsDiamond) {
  DrawList l = Screen(100, 100);
  DrawQuad q;
  // A 40x40 square rotated 45 degrees around (50, 50).
  const float d = 28.2843f;
  // The offset is half the diagonal of the square, 40 * 1.41421 / 2. The corners keep the order
  // used by Quad, starting from the lowest point.
  q.corners[0] = {50, 50 - d};
  q.corners[1] = {50 - d, 50};
  q.corners[2] = {50, 50 + d};
  q.corners[3] = {50 + d, 50};
  q.tint = {1, 1, 1, 1};
  l.quads.push_back(q);
  engine::SoftwareRenderer r;
  const engine::RgbaImage img = r.Render(l);
  EXPECT_EQ(img.Pixel(50, 50), 0xffffffffu);
  // 25 pixels from the centre is still within the 28.28 reach of the tip. The next point is 20 +
  // 20 = 40 away along the axes, past the edge, though the bounding box starts at about 21.7.
  EXPECT_EQ(img.Pixel(50, 25), 0xffffffffu);
  EXPECT_EQ(img.Pixel(30, 30), 0x000000ffu) << "outside the diamond, inside its bounds";
}

TEST(SoftwareRenderer, ClipAndThreadCountDoNotChangeTheResultOutsideTheClip) {
  DrawList l = Screen(64, 48);
  DrawQuad q = Quad({0, 0}, {64, 48}, {0, 1, 0, 1});
  q.clipped = true;
  q.clip = {10, 10, 20, 20};
  l.quads.push_back(q);
  engine::SoftwareRenderer one(1), many(7);
  const auto a = one.Render(l), b = many.Render(l);
  // Comparing every byte catches seams or gaps where the picture is divided among threads.
  EXPECT_EQ(a.rgba, b.rgba);
  // Heights 15 and 5 become rows 33 and 43 of 48: the first is inside the clip rectangle, the
  // second outside.
  EXPECT_EQ(a.Pixel(15, 48 - 15), 0x00ff00ffu);
  EXPECT_EQ(a.Pixel(5, 48 - 5), 0x000000ffu);
}

// Extreme coordinates (a bone scaled far up, a curve overshooting to infinity) must neither
// overflow the pixel arithmetic nor disturb the other quads; a quad far larger than the screen
// but within reach still covers it.
TEST(SoftwareRenderer, ExtremeCoordinatesDrawNothingAndLeaveTheRestAlone) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The loader stores its message and then reports failure through the comma operator, so the quad
  // using this texture has nothing to sample.
  auto failed = engine::Texture::CreateLazy(
      4, 4, [](std::vector<std::uint8_t>&, std::string& e) { return e = "broken", false; }, "x");
  DrawList l = Screen(8, 8);
  l.quads.push_back(Quad({-1e6f, -1e6f}, {2e6f, 2e6f}, {0, 0, 1, 1}));  // blue everywhere
  l.quads.push_back(Quad({0, 0}, {1e30f, 1e30f}, {1, 0, 0, 1}));
  // The right-hand corners come out as -inf + inf, which is NaN, so this quad mixes infinite and
  // undefined corners.
  l.quads.push_back(Quad({-inf, 0}, {inf, 4}, {1, 0, 0, 1}));
  l.quads.push_back(Quad({nan, 0}, {4, 4}, {1, 0, 0, 1}));
  DrawQuad clippedByNan = Quad({0, 0}, {8, 8}, {1, 0, 0, 1});
  clippedByNan.clipped = true;
  clippedByNan.clip = {0, nan, 8, 8};
  l.quads.push_back(clippedByNan);
  l.quads.push_back(Quad({0, 0}, {8, 8}, {1, 0, 0, 1}, failed.get()));
  l.quads.push_back(Quad({0, 0}, {2, 2}, {0, 1, 0, 1}));  // green bottom-left corner
  engine::SoftwareRenderer r(2);
  const engine::RgbaImage img = r.Render(l);
  // Row 2 from the top is height 5 to 6. The quad of size 1e30, the one clipped by NaN and the one
  // with the failed texture come after the blue one and would cover this pixel if they were drawn.
  EXPECT_EQ(img.Pixel(5, 2), 0x0000ffffu);
  // The last quad still appears, so the bad ones before it did not stop the list.
  EXPECT_EQ(img.Pixel(0, 7), 0x00ff00ffu);
}

TEST(SoftwareRenderer, WritesAPngThatReadsBack) {
  DrawList l = Screen(8, 4);
  l.quads.push_back(Quad({0, 0}, {4, 4}, {1, 1, 0, 1}));
  engine::SoftwareRenderer r;
  const auto img = r.Render(l);
  const auto path = std::filesystem::temp_directory_path() / "pz_render_test.png";
  // Stops the test here on failure, since there would be no file to read back.
  ASSERT_TRUE(engine::WritePng(img, path.string()));
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 4);
  // The file is loaded as four bytes per pixel, so these are the red and blue of the top-left
  // pixel. The yellow quad fills the left half at full height.
  EXPECT_EQ(data[0], 255);
  EXPECT_EQ(data[2], 0);
  stbi_image_free(data);
  std::filesystem::remove(path);
  // A path that cannot be opened is reported by the return value.
  EXPECT_FALSE(engine::WritePng(img, "/nonexistent-dir/x.png"));
}

}  // namespace
