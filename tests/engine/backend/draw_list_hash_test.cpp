/*
 * Checks that the hash of a draw list follows the picture: it must differ after a visible change
 * and stay the same after one that cannot be seen. Both tests start from the same two-quad sample
 * list and alter a copy. Each row of the parameterized test makes its edit through a function,
 * which also receives a second texture to swap in.
 */
#include "engine/backend/draw_list_hash.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using engine::DrawList;
using engine::DrawQuad;

DrawList Sample(const std::shared_ptr<engine::Texture>& texture) {
  DrawList list;
  list.width = 640;
  list.height = 480;
  DrawQuad q;
  q.texture = texture.get();
  q.uv = {0.f, 0.f, 4.f, 4.f};
  q.corners[0] = {10.f, 10.f};
  q.corners[1] = {10.f, 50.f};
  q.corners[2] = {50.f, 50.f};
  q.corners[3] = {50.f, 10.f};
  list.quads.push_back(q);
  list.quads.push_back(q);
  // The quads hold plain pointers; this shared reference is what lets the list keep the texture
  // alive.
  list.keepAlive.push_back(texture);
  return list;
}

struct Change {
  const char* name;
  std::function<void(DrawList&, const engine::Texture*)> apply;
};

class DrawListHashChange : public ::testing::TestWithParam<Change> {};

TEST_P(DrawListHashChange, AnyVisibleChangeChangesTheHash) {
  // The two textures agree in size, pixels (4 * 4 * 4 = 64 bytes) and name, so the "texture" row
  // passes only if the hash tells the objects themselves apart.
  auto texture = engine::Texture::Create(4, 4, std::vector<std::uint8_t>(64, 255), "t");
  auto other = engine::Texture::Create(4, 4, std::vector<std::uint8_t>(64, 255), "t");
  const DrawList base = Sample(texture);
  DrawList changed = Sample(texture);
  GetParam().apply(changed, other.get());
  EXPECT_NE(engine::HashDrawList(base), engine::HashDrawList(changed));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, DrawListHashChange,
    ::testing::Values(
        Change{"size", [](DrawList& l, auto) { l.width = 641; }},
        Change{"clear", [](DrawList& l, auto) { l.clear.g = 0.5f; }},
        Change{"corner", [](DrawList& l, auto) { l.quads[1].corners[2].x += 0.25f; }},
        Change{"uv", [](DrawList& l, auto) { l.quads[0].uv.width = 3.f; }},
        Change{"tint", [](DrawList& l, auto) { l.quads[0].tint.a = 0.99f; }},
        Change{"material",
               [](DrawList& l, auto) { l.quads[0].material = engine::Material::Silhouette; }},
        Change{"clip_on", [](DrawList& l, auto) { l.quads[0].clipped = true; }},
        Change{"texture",
               [](DrawList& l, const engine::Texture* tex) { l.quads[0].texture = tex; }},
        Change{"flat", [](DrawList& l, auto) { l.quads[0].texture = nullptr; }},
        Change{"quad_removed", [](DrawList& l, auto) { l.quads.pop_back(); }},
        Change{"order",
               [](DrawList& l, auto) {
                 // The sample's two quads are equal, so a swap alone would leave the list as it
                 // was; the tint first makes them differ.
                 l.quads[0].tint.r = 0.f;
                 std::swap(l.quads[0], l.quads[1]);
               }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(DrawListHash, EqualListsHashEqual) {
  // Both lists share one texture, since a different one would change the hash.
  auto texture = engine::Texture::Create(4, 4, std::vector<std::uint8_t>(64, 255), "t");
  DrawList a = Sample(texture);
  DrawList b = Sample(texture);
  b.keepAlive.clear();                     // not part of the picture
  b.quads[0].clip = {1.f, 2.f, 3.f, 4.f};  // ignored while the quad is not clipped
  // Writes the value the corner already has, so the lists stay equal here.
  b.quads[1].corners[0].x = 10.f;
  EXPECT_EQ(engine::HashDrawList(a), engine::HashDrawList(b));
}

}  // namespace
