// Curves, bone world transforms and sampling of every timeline kind.
#include "engine/skeleton/curve.h"
#include "engine/skeleton/skeleton.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(CurveTest, ShapesOfASegment) {
  EXPECT_FLOAT_EQ(Curve::Linear().Apply(0.3f), 0.3f);
  EXPECT_FLOAT_EQ(Curve::Stepped().Apply(0.99f), 0.f);
  EXPECT_FLOAT_EQ(Curve::Stepped().Apply(1.f), 1.f);
  const Curve ease = Curve::Bezier(0.42f, 0.f, 0.58f, 1.f);
  EXPECT_NEAR(ease.Apply(0.5f), 0.5f, 1e-4f);
  EXPECT_LT(ease.Apply(0.2f), 0.2f) << "slow start";
  EXPECT_GT(ease.Apply(0.8f), 0.8f) << "slow end";
  EXPECT_NEAR(Curve::Bezier(0.f, 0.f, 1.f, 1.f).Apply(0.37f), 0.37f, 1e-4f);
  // x = 1 - (1 - s)^3 and y = s^3: nearly vertical in x at the end, still solved exactly.
  EXPECT_NEAR(Curve::Bezier(1.f, 0.f, 1.f, 0.f).Apply(0.999f), 0.729f, 1e-3f);
  EXPECT_FLOAT_EQ(ease.Apply(-1.f), 0.f);
  EXPECT_FLOAT_EQ(ease.Apply(2.f), 1.f);
}

SkeletonDataPtr Arm() {
  return SkeletonData::Parse(std::string(R"({
    "bones": [{"name": "root", "x": 10, "y": 0},
              {"name": "upper", "parent": "root", "x": 0, "y": 20, "angle": 90},
              {"name": "lower", "parent": "upper", "x": 30, "y": 0, "scaleX": 2}],
    "layers": [{"name": "hand", "bone": "lower", "picture": "open", "tint": "ffffffff",
               "pictures": {"open": {"sprite": "a.png"}, "fist": {"sprite": "b.png"}}}],
    "animations": [{"name": "wave", "length": 2,
      "bones": {"upper": {"turn": [{"time": 0, "value": 0}, {"time": 1, "value": -90}]},
                "lower": {"move": [{"time": 0, "x": 0, "y": 0, "ease": "hold"},
                                        {"time": 1, "x": 5, "y": 5}],
                          "scale": [{"time": 0.5, "x": 2, "y": 3}]}},
      "layers": {"hand": {"picture": [{"time": 0.5, "name": "fist"}, {"time": 1.5, "name": null}],
                         "tint": [{"time": 0, "tint": "ffffffff"}, {"time": 1, "tint": "00000000"}]}}}]})"),
                             nullptr);
}

TEST(SkeletonPoseTest, WorldTransformsChainParents) {
  Skeleton sk(Arm());
  const auto& b = sk.Bones();
  // upper is turned a quarter: its x axis points up, so lower sits 30 above it.
  const Vec2 lower = b[2].world.Apply({0, 0});
  EXPECT_NEAR(lower.x, 10.f, 1e-4f);
  EXPECT_NEAR(lower.y, 50.f, 1e-4f);
  // lower is stretched twice along its own x, which points up in skeleton space.
  const Vec2 tip = b[2].world.Apply({1, 0});
  EXPECT_NEAR(tip.y - lower.y, 2.f, 1e-4f);
}

TEST(SkeletonPoseTest, SamplesEveryTimelineKind) {
  auto data = Arm();
  Skeleton sk(data);
  const Animation& wave = data->animations[0];
  struct Case {
    float time;
    float upperRotation;
    float lowerX;
    float lowerScaleY;
    const char* picture;
    float alpha;
  };
  // Before the first key a timeline holds its first value; after the last, its last value.
  const Case cases[] = {
      {0.f, 90.f, 30.f, 3.f, "fist", 1.f},      // every timeline holds its first key before it
      {0.5f, 45.f, 30.f, 3.f, "fist", 0.5f},    // stepped translate holds
      {0.99f, 0.9f, 30.f, 3.f, "fist", 0.01f},  // still holding until the next key
      {1.f, 0.f, 35.f, 3.f, "fist", 0.f},
      {1.7f, 0.f, 35.f, 3.f, nullptr, 0.f},  // null picture hides the layer
  };
  for (const Case& c : cases) {
    sk.ResetToRestPose();
    wave.Apply(sk, c.time);
    SCOPED_TRACE(c.time);
    EXPECT_NEAR(sk.Bones()[1].rotation, c.upperRotation, 1e-3f);
    EXPECT_NEAR(sk.Bones()[2].x, c.lowerX, 1e-4f);
    EXPECT_NEAR(sk.Bones()[2].scaleY, c.lowerScaleY, 1e-4f);
    EXPECT_NEAR(sk.Bones()[2].scaleX, 4.f, 1e-4f) << "scale multiplies the rest scale";
    EXPECT_EQ(sk.Layers()[0].picture, c.picture ? data->layers[0].FindPicture(c.picture) : -1);
    EXPECT_NEAR(sk.Layers()[0].color.a, c.alpha, 1e-4f);
  }
  EXPECT_EQ(sk.VisiblePicture(0), nullptr);
  sk.ResetToRestPose();
  ASSERT_NE(sk.VisiblePicture(0), nullptr);
  EXPECT_EQ(sk.VisiblePicture(0)->name, "open");
}

}  // namespace
}  // namespace engine
