// The distance test of DragDropItemMatchByDistanceToTarget, in the target's local units.
#include "tests/game/dragdrop/dragdrop_fixture.h"

#include <gtest/gtest.h>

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

}  // namespace
