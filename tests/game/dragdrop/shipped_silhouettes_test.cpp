// Every shipped animal's silhouette, laid out as mode 0 lays it out: a card dropped anywhere on
// the picture, or a little less than a finger's width off its edge, counts; a card clearly off
// it does not. The truth is the picture's own alpha, measured with a distance map of its own.
#include "tests/game/dragdrop/dragdrop_fixture.h"

#include "engine/store/resource_store.h"

#include "game/dragdrop/drag_drop_item_match_by_shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using engine::Vec2;

std::vector<std::string> Animals() {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(PUZZLEZOO_ASSETS_DIR "/Animals"))
    if (e.is_directory() && std::filesystem::exists(e.path() / "full.png"))
      out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

/// Distance in texels from every texel of a padded picture to the nearest opaque one (a 3-4
/// chamfer map: within 8 % of the true distance).
struct DistanceMap {
  int width = 0, height = 0, pad = 0;
  std::vector<float> d;

  DistanceMap(const engine::Sprite& s, int padding) : pad(padding) {
    const auto& t = *s.texture;
    width = t.width + 2 * pad;
    height = t.height + 2 * pad;
    constexpr float kFar = 1e9f;
    d.assign(static_cast<std::size_t>(width) * height, kFar);
    for (int y = 0; y < t.height; ++y)
      for (int x = 0; x < t.width; ++x)
        if (t.Pixels()[(static_cast<std::size_t>(y) * t.width + x) * 4 + 3] >= 128)
          At(x + pad, y + pad) = 0;
    auto relax = [&](int x, int y, int dx, int dy, float w) {
      const int nx = x + dx, ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= width || ny >= height) return;
      At(x, y) = std::min(At(x, y), At(nx, ny) + w);
    };
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        relax(x, y, -1, 0, 3), relax(x, y, 0, -1, 3), relax(x, y, -1, -1, 4), relax(x, y, 1, -1, 4);
      }
    for (int y = height - 1; y >= 0; --y)
      for (int x = width - 1; x >= 0; --x) {
        relax(x, y, 1, 0, 3), relax(x, y, 0, 1, 3), relax(x, y, 1, 1, 4), relax(x, y, -1, 1, 4);
      }
    for (float& v : d) v /= 3.f;
  }
  float& At(int x, int y) { return d[static_cast<std::size_t>(y) * width + x]; }
};

class ShippedSilhouette : public dragdrop_test::DragDropTest,
                          public ::testing::WithParamInterface<std::string> {};

TEST_P(ShippedSilhouette, AcceptsPointsAllOverAndRefusesPointsClearlyOff) {
  engine::ResourceStore store(PUZZLEZOO_ASSETS_DIR);
  const engine::SpritePtr sprite = store.LoadSprite("Animals/" + GetParam() + "/full.png");
  ASSERT_NE(sprite, nullptr);
  const Vec2 native = sprite->PictureSize();
  // Mode 0 fits every picture into 570x430 reference pixels.
  const float fit = std::min(570.f / native.x, 430.f / native.y);
  engine::Image& target = AddImage("Silhouette", kTargetAt, native * fit);
  target.SetSprite(sprite);
  target.SetKeepAspect(true);
  target.SetMaterial(engine::Material::Silhouette);
  auto p = MakePiece();
  auto& match = p.object->Add<game::DragDropItemMatchByShape>();
  match.dragTarget = &target;

  const float margin = match.fingerMargin / fit;  // texels
  const int pad = static_cast<int>(margin) + 40;
  DistanceMap map(*sprite, pad);
  int accepted = 0, refused = 0;
  for (int y = 0; y < map.height; y += 9) {
    for (int x = 0; x < map.width; x += 9) {
      const float d = map.At(x, y);
      const bool on = d <= 0.85f * margin;
      const bool off = d >= 1.1f * margin + 2.f * game::OpaqueShape::kCell;
      if (!on && !off) continue;
      const Vec2 texel{static_cast<float>(x - pad) + 0.5f, static_cast<float>(y - pad) + 0.5f};
      const Vec2 offset{(texel.x - native.x * 0.5f) * fit, (native.y * 0.5f - texel.y) * fit};
      p.object->GetTransform().SetAnchoredPosition(kTargetAt + offset);
      if (on) {
        EXPECT_TRUE(match.MatchingCondition()) << "refused at texel " << texel.x << "," << texel.y;
        ++accepted;
      } else {
        EXPECT_FALSE(match.MatchingCondition()) << "taken at texel " << texel.x << "," << texel.y;
        ++refused;
      }
      if (HasFailure()) return;
    }
  }
  EXPECT_GT(accepted, 500);
  EXPECT_GT(refused, 500);
}

INSTANTIATE_TEST_SUITE_P(Animals, ShippedSilhouette, ::testing::ValuesIn(Animals()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
