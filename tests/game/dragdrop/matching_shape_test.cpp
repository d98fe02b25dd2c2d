// DragDropItemMatchByShape: the piece or the finger over the target picture's opaque shape, or
// within a finger's width of it, as seen on screen.
#include "tests/game/dragdrop/dragdrop_fixture.h"

#include "game/dragdrop/drag_drop_item_match_by_shape.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

namespace {

using engine::Vec2;

constexpr int kSide = 400;       // picture texels
constexpr float kOuter = 200.f;  // a ring: opaque from kInner to kOuter around the centre
constexpr float kInner = 130.f;

engine::SpritePtr Ring() {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSide) * kSide * 4, 0);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const float r = std::hypot(x + 0.5f - kSide / 2.f, y + 0.5f - kSide / 2.f);
      if (r >= kInner && r <= kOuter) rgba[(static_cast<std::size_t>(y) * kSide + x) * 4 + 3] = 255;
    }
  return engine::Sprite::FromTexture(
      engine::Texture::Create(kSide, kSide, std::move(rgba), "ring"));
}

struct ShapeCase {
  const char* name;
  Vec2 pieceOffset;     // piece pivot minus the ring's centre, reference pixels
  float targetScale;    // uniform scale of the target's parent
  Vec2 screen;          // screen size (the canvas keeps 1920x1080 reference pixels on it)
  bool keepAspectWide;  // the picture keeps its aspect inside a rectangle twice as wide
  bool matches;
};

class MatchingShape : public dragdrop_test::DragDropTest,
                      public ::testing::WithParamInterface<ShapeCase> {
 protected:
  game::DragDropItemMatchByShape& Equip(engine::SceneObject& piece, engine::Image& target) {
    auto& m = piece.Add<game::DragDropItemMatchByShape>();
    m.dragTarget = &target;
    return m;
  }
};

TEST_P(MatchingShape, OverTheShapeOrWithinAFingerOfIt) {
  const ShapeCase& c = GetParam();
  engine_.Settings().screenWidth = static_cast<int>(c.screen.x);
  engine_.Settings().screenHeight = static_cast<int>(c.screen.y);
  engine::SceneObject& holder = canvasObject_->CreateChild("Holder");
  holder.GetTransform().SetAnchors({0, 0}, {0, 0});
  holder.GetTransform().SetAnchoredPosition(kTargetAt);
  holder.GetTransform().SetLocalScale(c.targetScale);
  engine::Image& target =
      AddImage("Ring", {0, 0}, {c.keepAspectWide ? 800.f : 400.f, 400.f}, &holder);
  target.SetSprite(Ring());
  target.SetKeepAspect(c.keepAspectWide);
  auto p = MakePiece();
  auto& match = Equip(*p.object, target);
  canvas_->ApplyScreen();
  p.object->GetTransform().SetAnchoredPosition(kTargetAt + c.pieceOffset);
  EXPECT_EQ(match.MatchingCondition(), c.matches);
}

// The ring's opaque band is 130..200 reference pixels from its centre at scale 1; the finger's
// width is 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, MatchingShape,
    ::testing::Values(
        ShapeCase{"OnTheFarEdgeOfTheShape", {0, 195}, 1, {1920, 1080}, false, true},
        ShapeCase{"OnTheShapeDiagonally", {-120, -120}, 1, {1920, 1080}, false, true},
        ShapeCase{"AFingerBeyondTheEdge", {290, 0}, 1, {1920, 1080}, false, true},
        ShapeCase{"WellBeyondTheFinger", {0, -315}, 1, {1920, 1080}, false, false},
        ShapeCase{"InTheHoleButNearTheBand", {60, 0}, 1, {1920, 1080}, false, true},
        ShapeCase{"AtTheCentreOfAWideHole", {0, 0}, 2, {1920, 1080}, false, false},
        ShapeCase{"ScaledShapeIsBigger", {380, 0}, 2, {1920, 1080}, false, true},
        ShapeCase{"ScaledShapeAFingerBeyond", {0, 490}, 2, {1920, 1080}, false, true},
        ShapeCase{"ScaledShapeKeepsTheFingerAsSeen", {0, 530}, 2, {1920, 1080}, false, false},
        ShapeCase{"SmallScreenKeepsTheFingerAsSeen", {290, 0}, 1, {960, 540}, false, true},
        ShapeCase{"SmallScreenStillRefusesFarOff", {315, 0}, 1, {960, 540}, false, false},
        ShapeCase{"PictureCentredInAWideRectangle", {290, 0}, 1, {1920, 1080}, true, true},
        ShapeCase{"EmptySidesOfAWideRectangle", {-330, 0}, 1, {1920, 1080}, true, false}),
    [](const ::testing::TestParamInfo<ShapeCase>& i) { return std::string(i.param.name); });

class ShapeTarget : public dragdrop_test::DragDropTest {};

TEST_F(ShapeTarget, NoTargetNoSpriteOrDestroyedNeverMatches) {
  auto p = MakePiece();
  auto& match = p.object->Add<game::DragDropItemMatchByShape>();
  p.object->GetTransform().SetAnchoredPosition(kTargetAt + Vec2{0, 170});
  EXPECT_FALSE(match.MatchingCondition());
  engine::Image& target = AddImage("Ring", kTargetAt, {400, 400});
  match.dragTarget = &target;
  EXPECT_FALSE(match.MatchingCondition());  // no picture yet
  target.SetSprite(Ring());
  EXPECT_TRUE(match.MatchingCondition());
  engine::SceneObject::Destroy(&target.Object());
  EXPECT_FALSE(match.MatchingCondition());
}

TEST_F(ShapeTarget, FollowsANewPicture) {
  auto p = MakePiece();
  auto& match = p.object->Add<game::DragDropItemMatchByShape>();
  engine::Image& target = AddImage("Ring", kTargetAt, {400, 400});
  match.dragTarget = &target;
  target.SetSprite(Ring());
  p.object->GetTransform().SetAnchoredPosition(kTargetAt);
  EXPECT_FALSE(match.MatchingCondition());  // the ring's hole
  std::vector<std::uint8_t> full(static_cast<std::size_t>(kSide) * kSide * 4, 255);
  target.SetSprite(engine::Sprite::FromTexture(engine::Texture::Create(kSide, kSide, full)));
  EXPECT_TRUE(match.MatchingCondition());
}

// A child holds a card by its corner and rests the finger on the silhouette: the card's centre
// is off the shape, the finger is on it. The drop counts. The finger is let go with the drag.
TEST_F(ShapeTarget, TheFingerCountsAsWellAsThePiece) {
  engine::Image& target = AddImage("Ring", kTargetAt, {400, 400});
  target.SetSprite(Ring());
  auto p = MakePiece({.combiner = false, .movement = false, .scale = false});
  auto& match = p.object->Add<game::DragDropItemMatchByShape>();
  match.dragTarget = &target;
  Step();
  int matched = 0, missed = 0;
  auto s1 = match.onDropMatch().Subscribe([&] { ++matched; });
  auto s2 = match.onDropNotMatch().Subscribe([&] { ++missed; });
  const Vec2 grab = kStart + Vec2{-95, 95};          // near the card's corner
  const Vec2 release = kTargetAt + Vec2{170, -100};  // on the ring's band
  DragPointer(grab, release);
  EXPECT_EQ(matched, 1);
  EXPECT_EQ(missed, 0);
  // The piece's centre alone is far off the ring's band: outside a drag the finger is not used.
  EXPECT_FALSE(match.MatchingCondition());
}

}  // namespace

namespace {

TEST(OpaqueShapeOf, EveryCardOfABoardSharesItsTargetsShapeDecodedOnce) {
  int decodes = 0;
  auto texture = engine::Texture::CreateLazy(
      8, 8,
      [&decodes](std::vector<std::uint8_t>& rgba, std::string&) {
        ++decodes;
        rgba.assign(8 * 8 * 4, 255);
        return true;
      },
      "target");
  auto target = engine::Sprite::FromTexture(texture);
  auto first = game::OpaqueShape::Of(target);
  auto second = game::OpaqueShape::Of(target);
  EXPECT_EQ(first, second);
  EXPECT_EQ(decodes, 1);
  EXPECT_FALSE(texture->HasPixels()) << "the shape keeps no picture memory";
  // Another sprite of the same picture (a new level) is a shape of its own.
  auto again = game::OpaqueShape::Of(engine::Sprite::FromTexture(texture));
  EXPECT_NE(again, first);
  EXPECT_EQ(game::OpaqueShape::Of(nullptr), nullptr);
}

// A board's shapes made ahead on the background worker: Of() finds each made (or makes one still
// waiting its turn), once per picture, the same shape as made on the spot, no pixels kept.
TEST(OpaqueShapeOf, ShapesMadeAheadAreTheShapesOfTheirPictures) {
  std::atomic<int> decodes = 0;
  const auto half = [&decodes](std::vector<std::uint8_t>& rgba, std::string&) {
    ++decodes;
    rgba.assign(16 * 8 * 4, 0);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) rgba[(static_cast<std::size_t>(y) * 16 + x) * 4 + 3] = 255;
    return true;
  };
  std::vector<engine::SpritePtr> board;
  for (int i = 0; i < 4; ++i)
    board.push_back(engine::Sprite::FromTexture(engine::Texture::CreateLazy(16, 8, half, "half")));
  game::OpaqueShape::Prepare(board);
  game::OpaqueShape::Prepare(board);  // asked again: still once per picture
  const game::OpaqueShape onTheSpot(
      *engine::Sprite::FromTexture(engine::Texture::Create(16, 8, [&] {
        std::vector<std::uint8_t> rgba;
        std::string none;
        half(rgba, none);
        return rgba;
      }())));
  for (const auto& sprite : board) {
    const auto shape = game::OpaqueShape::Of(sprite);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape, game::OpaqueShape::Of(sprite));
    EXPECT_EQ(shape->PictureSize(), onTheSpot.PictureSize());
    for (const float x : {1.f, 6.f, 9.f, 14.f})
      EXPECT_EQ(shape->Near({x, 4.f}, 0.f), onTheSpot.Near({x, 4.f}, 0.f)) << x;
    EXPECT_TRUE(shape->Near({6.f, 4.f}, 0.f));
    EXPECT_FALSE(shape->Near({14.f, 4.f}, 0.f));
    EXPECT_FALSE(sprite->texture->HasPixels());
  }
  EXPECT_EQ(decodes.load(), 5) << "once per picture, and once for the shape made on the spot";
}

}  // namespace
