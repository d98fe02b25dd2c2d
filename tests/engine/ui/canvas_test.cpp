/*
 * Checks how UI objects become screen geometry: the scale factor for a screen size, the place of
 * an anchored child, and which drawables reach the draw list, in what order and with which
 * corners. The tests arrange objects on the fixture's canvas and then ask CollectDrawables or
 * BuildDrawList for the result. None of them steps a frame, so a changed screen size is applied by
 * hand with ApplyScreen. Positions have y growing upwards, and a draw list's corner 0 is the
 * bottom-left one.
 */
#include "engine/ui/canvas.h"

#include "tests/common/ui_fixture.h"

#include "engine/ui/ui_tree.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

// Screen size, weight of the height (0 follows the width, 1 the height) and the factor expected
// against a 1920 x 1080 reference. At 3840 x 1080 the ratios are 2 and 1, so weight 0 gives 2 and
// weight 1 gives 1.
struct ScalerCase {
  float w, h, match, expected;
};

class CanvasScalerFactor : public ::testing::TestWithParam<ScalerCase> {};

TEST_P(CanvasScalerFactor, BlendsWidthAndHeightLogarithmically) {
  engine::CanvasFitter s;
  s.SetHeightWeight(GetParam().match);
  EXPECT_NEAR(s.ScaleFactor({GetParam().w, GetParam().h}), GetParam().expected, 1e-4f);
}

// The 0 x 0 row pins the edge case: zero has no finite logarithm, so an empty screen has to give
// 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasScalerFactor,
    ::testing::Values(ScalerCase{1920, 1080, 0.f, 1.f}, ScalerCase{960, 540, 0.5f, 0.5f},
                      ScalerCase{3840, 1080, 0.f, 2.f}, ScalerCase{3840, 1080, 1.f, 1.f},
                      // log blend: sqrt(2 * 1) at 0.5
                      ScalerCase{3840, 1080, 0.5f, 1.41421f}, ScalerCase{0, 0, 0.f, 1.f}),
    [](const ::testing::TestParamInfo<ScalerCase>& i) {
      // Test names must be unique and hold only letters, digits and underscores, so the floats are
      // cut to whole numbers: 0.5 becomes "Screen3840x1080MatchHeight50Percent". Rows that differ
      // by less than one percent would clash.
      const ScalerCase& c = i.param;
      return "Screen" + std::to_string(static_cast<int>(c.w)) + "x" +
             std::to_string(static_cast<int>(c.h)) + "MatchHeight" +
             std::to_string(static_cast<int>(c.match * 100)) + "Percent";
    });

class CanvasTest : public ui_test::UiTest {};

TEST_F(CanvasTest, LaysOutOverTheScreenAndAnchorsChildren) {
  engine_.Settings().screenWidth = 2400;  // 20:9 phone, match height
  engine_.Settings().screenHeight = 1080;
  // Following the height gives 1080 / 1080 = 1, so the canvas keeps all 2400 units of width;
  // following the width would give 1.25.
  canvasObject_->Get<engine::CanvasFitter>()->SetHeightWeight(1.f);
  engine::SceneObject& corner = canvasObject_->CreateChild("TopRight");
  corner.GetTransform().SetAnchors({1.f, 1.f}, {1.f, 1.f});
  corner.GetTransform().SetAnchoredPosition({-100, -100});
  canvas_->ApplyScreen();
  EXPECT_NEAR(canvasObject_->GetTransform().Size().x, 2400.f, 1e-3f);
  const Vec2 p = corner.GetTransform().Position();
  EXPECT_NEAR(p.x, 2300.f, 1e-3f);
  EXPECT_NEAR(p.y, 980.f, 1e-3f);
}

TEST_F(CanvasTest, DrawListFollowsHierarchyAndSortOrderAndSkipsHidden) {
  auto& a = AddImage("A", {100, 100}, {10, 10});
  auto& b = AddImage("B", {200, 100}, {10, 10});
  AddImage("A1", {0, 0}, {5, 5}, &a.Object());
  auto& hidden = AddImage("Hidden", {0, 0}, {5, 5});
  hidden.Object().SetActiveFlag(false);
  b.SetEnabled(false);
  engine::SceneObject& topRoot = CurrentScene().CreateObject("Top");
  auto& topCanvas = topRoot.Add<engine::Canvas>();
  topCanvas.SetDrawOrder(5);
  engine::SceneObject& over = topRoot.CreateChild("Over");
  over.Add<engine::Image>();
  std::vector<std::string> names;
  for (const auto& g : engine::CollectDrawables(engine_))
    names.push_back(g.drawable->Object().Name());
  // A1 was created after B but follows its parent A. B is missing because its component is
  // disabled, Hidden because its object is inactive.
  EXPECT_EQ(names, (std::vector<std::string>{"A", "A1", "Over"}));
  // Canvas with the higher sort order moves behind when lowered below.
  topCanvas.SetDrawOrder(-1);
  names.clear();
  for (const auto& g : engine::CollectDrawables(engine_))
    names.push_back(g.drawable->Object().Name());
  EXPECT_EQ(names.front(), "Over");
  const engine::DrawList list = engine::BuildDrawList(engine_);
  EXPECT_EQ(list.quads.size(), 3u);
  EXPECT_EQ(list.width, 1920);
}

TEST_F(CanvasTest, DrawListLeavesOutWhatPutsNoPixelOnTheScreen) {
  AddImage("Seen", {960, 540}, {100, 100});
  AddImage("Edge", {-49, 540}, {100, 100});  // one pixel column on screen
  AddImage("Left", {-51, 540}, {100, 100});
  AddImage("Above", {960, 1131}, {100, 100});
  AddImage("Clear", {960, 540}, {100, 100}).SetColor({1.f, 1.f, 1.f, 0.f});
  const engine::DrawList list = engine::BuildDrawList(engine_);
  ASSERT_EQ(list.quads.size(), 2u);
  // Left ends at x = -1 and Above starts at y = 1081, so both are dropped. Edge keeps its full
  // quad from -99: quads are left out whole, not clipped.
  EXPECT_NEAR(list.quads[0].corners[0].x, 910.f, 1e-3f);
  EXPECT_NEAR(list.quads[1].corners[0].x, -99.f, 1e-3f);
}

TEST_F(CanvasTest, ImageQuadCoversItsRotatedScaledRect) {
  auto& img = AddImage("A", {500, 400}, {100, 50});
  img.GetTransform().SetLocalRotation(90.f);
  img.GetTransform().SetLocalScale(2.f);
  const engine::DrawList list = engine::BuildDrawList(engine_);
  ASSERT_EQ(list.quads.size(), 1u);
  const auto& q = list.quads[0];
  // bottom-left corner (-50, -25) rotated 90 degrees and doubled: (50, -100)
  EXPECT_NEAR(q.corners[0].x, 550.f, 1e-3f);
  EXPECT_NEAR(q.corners[0].y, 300.f, 1e-3f);
  // The turned image spans x 450 to 550 and y 300 to 500. Unturned but doubled it would span 400
  // to 600 and 350 to 450, so each point lies in just one of the two.
  EXPECT_TRUE(img.HitTest({540, 480})) << "inside: 100 wide and 200 tall once rotated";
  EXPECT_FALSE(img.HitTest({560, 400})) << "inside the unrotated rectangle only";
}

TEST_F(CanvasTest, SizeToPictureAndKeepAspect) {
  auto tex = engine::Texture::Create(64, 32, std::vector<std::uint8_t>(64 * 32 * 4, 255));
  auto& img = AddImage("A", {500, 500}, {10, 10});
  img.SetSprite(engine::Sprite::FromTexture(tex));
  img.SizeToPicture();
  EXPECT_EQ(img.GetTransform().Size(), (Vec2{64, 32}));
  img.GetTransform().SetSize({100, 100});
  // The picture is 2:1, so the width limits it: 100 wide makes it 50 high, 25 either side of y =
  // 500.
  img.SetKeepAspect(true);
  const engine::DrawList list = engine::BuildDrawList(engine_);
  ASSERT_EQ(list.quads.size(), 1u);
  EXPECT_NEAR(list.quads[0].corners[0].y, 475.f, 1e-3f);  // 100 x 50, centred
  EXPECT_NEAR(list.quads[0].corners[1].y, 525.f, 1e-3f);
}

}  // namespace
