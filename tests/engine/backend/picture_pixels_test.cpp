// Which scaled copies are a picture's region shown at exactly twice its pixels, the copies the
// window samples as it draws instead of holding them.
#include "engine/backend/picture_pixels.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using engine::PixelRegion;

struct DoubledCase {
  const char* name;
  int texW, texH;
  engine::Rect uv;
  int w, h;
  std::optional<PixelRegion> region;
};

TEST(PicturePixels, DoubledRegionOnlyForCopiesAtExactlyTwiceWholePixels) {
  const DoubledCase cases[] = {
      {"a background in a window twice its size",
       1920,
       1080,
       {0, 0, 1920, 1080},
       3840,
       2160,
       PixelRegion{0, 0, 1920, 1080}},
      {"odd sizes", 161, 37, {0, 0, 161, 37}, 322, 74, PixelRegion{0, 0, 161, 37}},
      {"one pixel", 1, 1, {0, 0, 1, 1}, 2, 2, PixelRegion{0, 0, 1, 1}},
      {"a region inside the picture", 40, 30, {5, 3, 20, 11}, 40, 22, PixelRegion{5, 3, 20, 11}},
      {"a region reaching the picture's last pixels",
       40,
       30,
       {25, 17, 15, 13},
       30,
       26,
       PixelRegion{25, 17, 15, 13}},
      {"a pixel narrower", 1920, 1080, {0, 0, 1920, 1080}, 3839, 2160, std::nullopt},
      {"a pixel lower", 1920, 1080, {0, 0, 1920, 1080}, 3840, 2158, std::nullopt},
      {"twice across only", 100, 50, {0, 0, 100, 50}, 200, 50, std::nullopt},
      {"a region off whole pixels", 40, 30, {5.5f, 3, 20, 11}, 40, 22, std::nullopt},
      {"a region half a pixel short", 40, 30, {5, 3, 19.5f, 11}, 40, 22, std::nullopt},
      {"a region past the picture's edge", 40, 30, {30, 0, 20, 30}, 40, 60, std::nullopt},
      {"shown at its own size", 64, 64, {0, 0, 64, 64}, 64, 64, std::nullopt},
  };
  for (const DoubledCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<PixelRegion> got = engine::DoubledRegion(c.texW, c.texH, c.uv, c.w, c.h);
    ASSERT_EQ(got.has_value(), c.region.has_value());
    if (!got) continue;
    EXPECT_EQ(got->x, c.region->x);
    EXPECT_EQ(got->y, c.region->y);
    EXPECT_EQ(got->w, c.region->w);
    EXPECT_EQ(got->h, c.region->h);
  }
}

// Every width and height the window can show a picture at twice: the float texel positions
// the copy is scaled at round to exactly a quarter and three quarters for all of them.
TEST(PicturePixels, EveryWholePictureUpTo4096PixelsIsDoubledExactly) {
  for (int size = 1; size <= 4096; ++size) {
    const float s = static_cast<float>(size);
    ASSERT_TRUE(engine::DoubledRegion(size, 1, {0, 0, s, 1}, 2 * size, 2).has_value()) << size;
    ASSERT_TRUE(engine::DoubledRegion(1, size, {0, 0, 1, s}, 2, 2 * size).has_value()) << size;
  }
}

}  // namespace
