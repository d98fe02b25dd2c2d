// Tap-to-place: a tap lifts a piece, a tap on a place sends it there and is judged as a drop, a
// tap elsewhere or on the piece again puts it down, and a drag puts a lifted piece down.
#include "game/dragdrop/tap_placement.h"

#include "tests/game/dragdrop/dragdrop_fixture.h"

#include "game/dragdrop/drop_place.h"
#include "game/dragdrop/tap_to_place.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

class TapPlacementTest : public dragdrop_test::DragDropTest {
 protected:
  static constexpr Vec2 kOtherStart{800, 400};
  static constexpr Vec2 kNowhere{1000, 100};

  TapPlacementTest() {
    placement_ = &canvasObject_->Add<game::TapPlacement>();
    target_->Add<game::DropPlace>();
    a_ = Equip(MakePiece({.scale = false}));
    b_ = Equip(MakePiece({.scale = false}));
    b_.object->GetTransform().SetAnchoredPosition(kOtherStart);
    // B belongs somewhere else: a drop of B on the target is a wrong one.
    b_.match->dragTargetTransform = &AddImage("Elsewhere", {1400, 150}, {10, 10}).Object();
    Step();
  }
  dragdrop_test::Piece Equip(dragdrop_test::Piece p) {
    p.object->Add<game::TapToPlace>();
    p.item->IsOnDragBoard().SetValue(true);
    p.match->onDropMatch()
        .Subscribe([this, p] { log_ += p.object == a_.object ? "A+ " : "B+ "; })
        .KeepIn(subs_);
    p.match->onDropNotMatch()
        .Subscribe([this, p] { log_ += p.object == a_.object ? "A- " : "B- "; })
        .KeepIn(subs_);
    return p;
  }
  void TapAt(Vec2 at) {
    Down(at);
    Step();
    Up(at);
    Step();
  }
  const engine::SceneObject* Lifted() const {
    const game::TapToPlace* t = placement_->Lifted();
    return t ? &t->Object() : nullptr;
  }

  game::TapPlacement* placement_ = nullptr;
  dragdrop_test::Piece a_, b_;
  std::string log_;
  engine::SubscriptionBag subs_;
};

TEST_F(TapPlacementTest, ATapLiftsAndATapOnNothingOrThePieceAgainPutsDown) {
  TapAt(kStart);
  EXPECT_EQ(Lifted(), a_.object);
  EXPECT_FLOAT_EQ(a_.object->GetTransform().LocalScale().x, game::TapToPlace::kLiftScale);
  TapAt(kNowhere);
  EXPECT_EQ(Lifted(), nullptr);
  EXPECT_FLOAT_EQ(a_.object->GetTransform().LocalScale().x, 1.f);
  TapAt(kStart);
  TapAt(kStart);
  EXPECT_EQ(Lifted(), nullptr);
  TapAt(kStart);
  TapAt(kOtherStart);
  EXPECT_EQ(Lifted(), b_.object) << "tapping another piece lifts that one instead";
  EXPECT_EQ(log_, "") << "nothing was dropped";
}

TEST_F(TapPlacementTest, ATapOnAPlaceIsJudgedAsADropThere) {
  TapAt(kOtherStart);
  TapAt(kTargetAt + Vec2{60, -60});  // inside the place, off its centre
  EXPECT_EQ(log_, "B- ");
  EXPECT_EQ(Lifted(), nullptr);
  StepSeconds(0.6);
  EXPECT_EQ(b_.object->GetTransform().AnchoredPosition(), kOtherStart) << "a wrong one flies back";
  TapAt(kStart);
  TapAt(kTargetAt + Vec2{60, -60});
  EXPECT_EQ(log_, "B- A+ ") << "sent to the place's own position: the right one matches";
}

TEST_F(TapPlacementTest, ADragPutsALiftedPieceDownAndIsJudgedAsBefore) {
  TapAt(kStart);
  ASSERT_EQ(Lifted(), a_.object);
  DragPointer(kOtherStart, kTargetAt);
  EXPECT_EQ(Lifted(), nullptr);
  EXPECT_FLOAT_EQ(a_.object->GetTransform().LocalScale().x, 1.f);
  EXPECT_EQ(log_, "B- ");
}

}  // namespace
