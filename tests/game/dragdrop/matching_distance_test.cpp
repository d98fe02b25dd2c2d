// The distance test of DragDropItemMatchByDistanceToTarget, in the target's local units.
#include "tests/common/case_name.h"
#include "tests/game/dragdrop/dragdrop_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Vec2;

struct DistanceCase {
  const char* name;
  Vec2 pieceOffset;   // piece pivot minus target origin, reference pixels
  float targetScale;  // uniform scale of the target's parent
  float targetRotation;
  bool matches;
};

class MatchingDistance : public dragdrop_test::DragDropTest,
                         public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(MatchingDistance, ThroughTheTargetFullTransform) {
  const DistanceCase& c = GetParam();
  engine::SceneObject& holder = canvasObject_->CreateChild("Holder");
  holder.GetTransform().SetAnchors({0, 0}, {0, 0});
  holder.GetTransform().SetAnchoredPosition(kTargetAt);
  holder.GetTransform().SetLocalScale(c.targetScale);
  holder.GetTransform().SetLocalRotation(c.targetRotation);
  engine::SceneObject& target = holder.CreateChild("T");
  auto p = MakePiece();
  p.match->dragTargetTransform = &target;
  p.object->GetTransform().SetAnchoredPosition(kTargetAt + c.pieceOffset);
  EXPECT_EQ(p.match->MatchingCondition(), c.matches);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatchingDistance,
    ::testing::Values(DistanceCase{"ExactlyAtTheDistance", {50, 0}, 1, 0, true},
                      DistanceCase{"JustBeyond", {30, 40.01f}, 1, 0, false},
                      DistanceCase{"ScaledTargetWidensTheCircle", {90, 0}, 2, 0, true},
                      DistanceCase{"ShrunkTargetNarrowsIt", {30, 0}, 0.5f, 0, false},
                      DistanceCase{"RotationKeepsTheRadius", {0, 49}, 1, 45, true}),
    [](const ::testing::TestParamInfo<DistanceCase>& i) { return std::string(i.param.name); });

class MatchTarget : public dragdrop_test::DragDropTest {};

TEST_F(MatchTarget, InactiveTargetStillMatchesAndDestroyedNever) {
  auto p = MakePiece();
  p.object->GetTransform().SetAnchoredPosition(kTargetAt);
  target_->SetActiveFlag(false);
  EXPECT_TRUE(p.match->MatchingCondition());
  engine::SceneObject::Destroy(target_);
  EXPECT_FALSE(p.match->MatchingCondition());
}

// The finger resting on the place counts while the piece it holds by a corner lies beside it.
TEST_F(MatchTarget, TheFingerWithinTheDistanceCounts) {
  auto p = MakePiece({.combiner = false, .movement = false, .scale = false});
  p.match->matchingDistance = 60.f;
  int matched = 0;
  auto s = p.match->onDropMatch().Subscribe([&] { ++matched; });
  const Vec2 grab = kStart + Vec2{-90, 90};
  DragPointer(grab, kTargetAt + Vec2{0, 50});  // the pivot ends 127 px off, the finger 50 px
  EXPECT_EQ(matched, 1);
  DragPointer(kTargetAt + Vec2{0, 50}, kTargetAt + Vec2{0, 75});  // both beyond 60
  EXPECT_EQ(matched, 1);
}

// Drop judging, through the pointer router as a child's finger gives it: the frame before the
// release leaves the finger at `before`; the release frame brings `moves` and then the release at
// `release`, all in that one frame. The drop matches when the piece's pivot or the finger, where
// they are at the release, lies within the distance of the place; earlier frames never decide.
struct DropCase {
  const char* name;
  Vec2 grab;  // where the finger holds the piece, from its pivot
  Vec2 before;
  std::vector<Vec2> moves;
  Vec2 release;  // finger positions are from the place's centre
  bool matches;
};

class DropJudging : public dragdrop_test::DragDropTest,
                    public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropJudging, ThePieceOrTheFingerAtTheReleaseDecides) {
  const DropCase& c = GetParam();
  auto p = MakePiece({.combiner = false, .movement = false, .scale = false});
  p.match->matchingDistance = 60.f;
  int matched = 0;
  int missed = 0;
  auto m = p.match->onDropMatch().Subscribe([&] { ++matched; });
  auto n = p.match->onDropNotMatch().Subscribe([&] { ++missed; });
  Down(kStart + c.grab);
  Step();
  Move(kTargetAt + c.before);
  Step();
  for (Vec2 at : c.moves) Move(kTargetAt + at);
  Up(kTargetAt + c.release);
  Step();
  EXPECT_EQ(matched, c.matches ? 1 : 0);
  EXPECT_EQ(missed, c.matches ? 0 : 1);
  EXPECT_EQ(p.object->GetTransform().AnchoredPosition(), kTargetAt + c.release - c.grab)
      << "the piece lies where the release left it";
}

// A grab of (-90, 90) puts the pivot 98 px from the finger, (0, 100) 100 px: one of the two can
// be in reach without the other.
INSTANTIATE_TEST_SUITE_P(
    Rows, DropJudging,
    ::testing::Values(
        DropCase{"PieceAndFingerInReach", {0, 0}, {-400, 0}, {{0, 0}}, {0, 0}, true},
        DropCase{"OnlyTheFingerInReach", {-90, 90}, {-400, 0}, {{0, 50}}, {0, 50}, true},
        DropCase{"OnlyThePieceInReach", {0, 100}, {-400, 0}, {{0, 100}}, {0, 100}, true},
        DropCase{"NeitherInReach", {0, 100}, {-400, 0}, {{0, 170}}, {0, 170}, false},
        DropCase{"TwoMovesIntoReachInTheReleaseFrame",
                 {-90, 90},
                 {-400, 0},
                 {{-200, 0}, {0, 50}},
                 {0, 50},
                 true},
        DropCase{"TheReleaseFrameMovesOutOfReach", {0, 0}, {0, 0}, {{-300, 0}}, {-300, 0}, false},
        DropCase{"NoMoveInTheReleaseFrame", {-90, 90}, {0, 50}, {}, {0, 50}, true},
        DropCase{"ReleasedIntoReachAwayFromTheLastMove",
                 {-90, 90},
                 {-400, 0},
                 {{-300, 0}},
                 {0, 50},
                 true},
        DropCase{"ReleasedOutOfReachAwayFromTheLastMove",
                 {0, 0},
                 {-400, 0},
                 {{0, 0}},
                 {-300, 0},
                 false}),
    testing_support::NameMember());

}  // namespace
