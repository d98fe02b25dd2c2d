// The draggable piece driven through real pointer records: flags, matching, return and scaling.
#include "tests/game/dragdrop/dragdrop_fixture.h"

#include <gtest/gtest.h>

namespace {

using dragdrop_test::DragDropTest;
using dragdrop_test::Piece;
using dragdrop_test::PieceOptions;
using engine::Vec2;

// Counts the matcher's three signals from construction on. The handlers capture this, so an
// instance must stay where it was built. The counters are declared before the subscriptions, so
// they are set before a handler can run and outlive the subscriptions.
struct Counts {
  int drag = 0, match = 0, miss = 0;
  engine::Subscription a, b, c;
  explicit Counts(game::DragDropItemMatch& m)
      : a(m.onDragMatch().Subscribe([this] { ++drag; })),
        b(m.onDropMatch().Subscribe([this] { ++match; })),
        c(m.onDropNotMatch().Subscribe([this] { ++miss; })) {}
};

// The board flag starts false, so the control holds the handle off and the whole gesture leaves
// the piece where it was.
TEST_F(DragDropTest, PieceOffTheBoardCannotBeDragged) {
  Piece p = MakePiece();
  EXPECT_FALSE(p.handle->Interactable());
  DragPointer(kStart, {900, 400});
  EXPECT_EQ(p.object->GetTransform().AnchoredPosition(), kStart);
}

TEST_F(DragDropTest, DropOnTargetMatchesAndDropElsewhereFliesBack) {
  Piece p = MakePiece();
  p.item->IsOnDragBoard().SetValue(true);
  EXPECT_TRUE(p.handle->Interactable());
  Counts n(*p.match);

  // The offset is sqrt(30² + 30²), about 42.4, inside the fixture's matching distance of 50.
  DragPointer(kStart, kTargetAt + Vec2{30, 30});
  EXPECT_EQ(n.match, 1);
  EXPECT_EQ(n.miss, 0);
  // The next drag presses at kStart again, so the piece must be back there: it returns after a
  // matching drop too, and 0.6 s covers the 0.5 s flight.
  StepSeconds(0.6);

  EXPECT_TRUE(p.handle->Interactable());
  DragPointer(kStart, {900, 900});
  EXPECT_EQ(n.match, 1);
  EXPECT_EQ(n.miss, 1);
  EXPECT_TRUE(p.movement->MovingBack.Value());
  EXPECT_FALSE(p.handle->Interactable()) << "no pick-up while flying back";
  // A new drag during the flight does not move the piece off its flight path.
  DragPointer({900, 900}, {100, 900}, 3);
  EXPECT_EQ(n.miss, 1);
  // The flight lasts 0.5 s (30 frames) from the drop frame; 6 of its frames have run.
  Step(22);
  EXPECT_TRUE(p.movement->MovingBack.Value());
  // 6 + 22 = 28 frames had run at the check above; these two complete the 30.
  Step(2);
  EXPECT_FALSE(p.movement->MovingBack.Value());
  EXPECT_TRUE(p.handle->Interactable()) << "draggable on the frame it arrives";
  const Vec2 pos = p.object->GetTransform().AnchoredPosition();
  EXPECT_NEAR(pos.x, kStart.x, 1e-3f);
  EXPECT_NEAR(pos.y, kStart.y, 1e-3f);
}

TEST_F(DragDropTest, PassingOverTheTargetRaisesDragMatchEachFrameThenMiss) {
  Piece p = MakePiece();
  p.item->IsOnDragBoard().SetValue(true);
  Counts n(*p.match);
  Down(kStart);
  Step();
  Move(kStart + Vec2{20, 0});  // begins the drag (tested before the piece moves)
  Step();
  EXPECT_EQ(n.drag, 0);
  Move(kTargetAt - Vec2{10, 0});
  Step();
  EXPECT_EQ(n.drag, 1) << "tested once per frame after the move";
  EXPECT_TRUE(p.match->IsCheckingMatch());
  // The pointer rests during these two frames, yet each one raises the signal again: it reports
  // being in reach, not entering it.
  Step(2);
  EXPECT_EQ(n.drag, 3);
  Move({1800, 200});
  Step();
  EXPECT_FALSE(p.match->IsCheckingMatch());
  Up({1800, 200});
  Step();
  EXPECT_EQ(n.drag, 3);
  EXPECT_EQ(n.miss, 1);
  EXPECT_EQ(n.match, 0);
}

TEST_F(DragDropTest, ReleaseOnTargetMatchesEvenIfLastFrameTestMissed) {
  Piece p = MakePiece();
  p.item->IsOnDragBoard().SetValue(true);
  Counts n(*p.match);
  Down(kStart);
  Step();
  // The per-frame tests run only here, far from the target, so a match can come only from testing
  // again at the release position.
  Move({1800, 200});
  Step(2);
  Up(kTargetAt);  // jumps onto the target in the release record itself
  Step();
  EXPECT_EQ(n.drag, 0);
  EXPECT_EQ(n.match, 1);
}

TEST_F(DragDropTest, DragBeganWithinTheDistanceMatchesAtOnce) {
  Piece p = MakePiece();
  p.item->IsOnDragBoard().SetValue(true);
  p.object->GetTransform().SetAnchoredPosition(kTargetAt + Vec2{20, 0});
  Counts n(*p.match);
  // -1 tells a drag begin that never fired apart from one that fired before a hit was counted.
  int atBegin = -1;
  auto s = p.handle->OnDragBegin().Subscribe([&] { atBegin = n.drag; });
  Down(kTargetAt + Vec2{20, 0});
  // There is no Step between press and move, so both are handled in one frame. The piece ends 35
  // from the target, still in reach, yet the count stays at 1: the test at drag begin is the only
  // one to score in that frame.
  Move(kTargetAt + Vec2{35, 0});
  Step();
  EXPECT_EQ(n.drag, 1);
  EXPECT_EQ(atBegin, 1) << "the matcher listened first and tested inside the same call";
  Up(kTargetAt + Vec2{35, 0});
  Step();
}

TEST_F(DragDropTest, DroppingWithNoTargetIsAMiss) {
  Piece p = MakePiece();
  p.item->IsOnDragBoard().SetValue(true);
  // A missing target must still give a definite result: the drop counts as a miss rather than
  // raising neither signal.
  p.match->dragTargetTransform = nullptr;
  Counts n(*p.match);
  DragPointer(kStart, kTargetAt);
  EXPECT_EQ(n.miss, 1);
  EXPECT_EQ(n.match, 0);
}

TEST_F(DragDropTest, DestroyingTheMatcherMidDragLeavesNoListener) {
  Piece p = MakePiece();
  p.item->IsOnDragBoard().SetValue(true);
  // Taken after the piece is on the board, so listeners wired by that flag are included.
  const std::size_t listeners = p.handle->OnDragEnd().SubscriberCount();
  Down(kStart);
  Step();
  Move(kStart + Vec2{50, 0});
  Step();
  engine::SceneObject::Destroy(p.match);
  // Checked before the next Step: the matcher's listener must go with the matcher, not a frame
  // later.
  EXPECT_EQ(p.handle->OnDragEnd().SubscriberCount(), listeners - 1);
  EXPECT_EQ(p.handle->OnDragBegin().SubscriberCount(), 2u);
  Up(kTargetAt);
  Step(3);
  // The release was on the target, but with no matcher left the piece still flies back, so the
  // return does not depend on a verdict.
  EXPECT_TRUE(p.movement->MovingBack.Value());
}

TEST_F(DragDropTest, DestroyingThePieceWhileItFliesBackEndsQuietly) {
  Piece p = MakePiece();
  p.item->IsOnDragBoard().SetValue(true);
  DragPointer(kStart, {900, 900});
  Step(5);
  engine::SceneObject::Destroy(p.object);
  // Longer than the 25 or so frames left of the flight, so anything still running for the
  // destroyed piece would have shown up in the log.
  Step(40);
  EXPECT_TRUE(log_.Lines(engine::LogLevel::Error).empty());
}

struct ScaleMoment {
  const char* moment;
  float expected;
};

TEST_F(DragDropTest, ScaleThroughThePieceLife) {
  Piece p = MakePiece();
  p.scale->SetMultipleDragScale(1.2f);
  // The first value is the normal scale, the second the one on the board. The drag factor
  // multiplies the first: 1 * 1.2 = 1.2 below, not 0.5 * 1.2 = 0.6.
  p.scale->SetupScale(1.f, 0.5f);
  EXPECT_FLOAT_EQ(p.object->GetTransform().LocalScale().x, 1.f) << "SetupScale";
  p.item->IsOnDragBoard().SetValue(true);
  EXPECT_FLOAT_EQ(p.object->GetTransform().LocalScale().x, 0.5f) << "wired on the board";
  Down(kStart);
  Step();
  Move(kStart + Vec2{40, 0});
  Step();
  EXPECT_FLOAT_EQ(p.object->GetTransform().LocalScale().x, 1.2f) << "drag begin, at once";
  Up(kStart + Vec2{900, 0});
  Step();
  EXPECT_TRUE(p.scale->ScalingBack.Value());
  EXPECT_FALSE(p.handle->Interactable());
  // Half of the 0.5 s shrink, so the scale must lie strictly between its two ends.
  StepSeconds(0.25);
  const float mid = p.object->GetTransform().LocalScale().x;
  EXPECT_LT(mid, 1.2f);
  EXPECT_GT(mid, 0.5f);
  // Were the shrink to start afresh here, it would need another 0.5 s and ScalingBack would still
  // be true after the 0.25 s that follow.
  p.scale->ForceScalingBack();  // no second shrink while one runs
  StepSeconds(0.25);
  EXPECT_FALSE(p.scale->ScalingBack.Value());
  EXPECT_FLOAT_EQ(p.object->GetTransform().LocalScale().x, 0.5f);
  EXPECT_TRUE(p.handle->Interactable()) << "both return and shrink have ended";
}

TEST_F(DragDropTest, PieceNeverOnTheBoardKeepsItsScaleAndNeverReturns) {
  Piece p = MakePiece({.combiner = false});
  p.scale->SetupScale(1.f, 0.5f);
  EXPECT_TRUE(p.handle->Interactable()) << "without the combiner nothing forbids dragging";
  DragPointer(kStart, {900, 900});
  // Long enough for a whole 30-frame flight. MovingBack would be false again by then in either
  // case, so it is the position that proves the piece stayed.
  Step(40);
  EXPECT_FLOAT_EQ(p.object->GetTransform().LocalScale().x, 1.f);
  EXPECT_NEAR(p.object->GetTransform().AnchoredPosition().x, 900.f, 1e-3f);
  EXPECT_FALSE(p.movement->MovingBack.Value());
}

TEST_F(DragDropTest, LeavingTheBoardDoesNotUnwire) {
  // Without the combiner, because it would turn the handle off with the flag and the drag could
  // not begin. The first true wires return and scaling, and the later false leaves them wired.
  Piece p = MakePiece({.combiner = false});
  p.item->IsOnDragBoard().SetValue(true);
  p.item->IsOnDragBoard().SetValue(false);
  DragPointer(kStart, {900, 900});
  EXPECT_TRUE(p.movement->MovingBack.Value());
  EXPECT_TRUE(p.scale->ScalingBack.Value());
}

class InteractableCombinationTest : public DragDropTest {};

TEST_F(InteractableCombinationTest, NoControlLeavesTheHandleAlone) {
  engine::SceneObject* o = nullptr;
  engine::DragHandle* h = nullptr;
  // The object has no item, movement or scale, so the control has no flags to combine. Both handle
  // values are tried, as one alone could agree with a value the control had set.
  engine::BuildBatch([&] {
    o = &AddImage("Bare", kStart, {100, 100}).Object();
    h = &o->Add<engine::DragHandle>();
    h->SetInteractable(false);
    o->Add<game::DragDropInteractableControl>();
  });
  Step();
  EXPECT_FALSE(h->Interactable());
  h->SetInteractable(true);
  Step();
  EXPECT_TRUE(h->Interactable());
}

TEST_F(InteractableCombinationTest, SingleFlagDrivesDirectlyAndInactiveChildrenCount) {
  // With movement and scale left out, the board flags of the piece and its child are the only
  // inputs. The control is added after the child's item so that it covers both.
  Piece p = MakePiece({.combiner = false, .movement = false, .scale = false});
  engine::SceneObject& child = p.object->CreateChild("Hidden");
  child.SetActiveFlag(false);
  game::DragDropItem* childItem = nullptr;
  engine::BuildBatch([&] {
    childItem = &child.Add<game::DragDropItem>();
    p.object->Add<game::DragDropInteractableControl>();
  });
  Step();
  EXPECT_FALSE(p.handle->Interactable());
  // The checks from here on have no Step between them: the handle must follow a flag change at
  // once. It is on only while both flags are true.
  p.item->IsOnDragBoard().SetValue(true);
  EXPECT_FALSE(p.handle->Interactable()) << "the inactive child's flag is still false";
  childItem->IsOnDragBoard().SetValue(true);
  EXPECT_TRUE(p.handle->Interactable());
  p.item->IsOnDragBoard().SetValue(false);
  EXPECT_FALSE(p.handle->Interactable());
}

}  // namespace
