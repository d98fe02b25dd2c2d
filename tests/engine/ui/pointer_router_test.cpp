/*
 * Feeds scripted finger events to the pointer router and checks what buttons, drag handles and
 * router-wide listeners hear of them. Down, Move and Up supply the input and Step runs the frame
 * that handles it, so a press and its release may fall in one frame. A press goes to the topmost
 * hit-testable drawable and from there up to a parent that can take it, and it stays tied to its
 * finger until that finger lifts. Movement past a threshold turns a press on a handle into a drag.
 */
#include "engine/ui/pointer_router.h"

#include "tests/common/ui_fixture.h"

#include "engine/ui/button.h"
#include "engine/ui/drag_handle.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Vec2;

class PointerRouterTest : public ui_test::UiTest {};

TEST_F(PointerRouterTest, TapClicksTheButtonAndShowsThePressAtOnce) {
  auto& img = AddImage("Play", {500, 500}, {200, 200});
  auto& button = img.Object().Add<engine::Button>();
  // Declared before the subscription whose lambda refers to it: locals are destroyed in reverse
  // order, so the counter outlives the handle.
  int clicks = 0;
  auto sub = button.OnClick().Subscribe([&] { ++clicks; });
  Down({510, 490});
  Step();
  EXPECT_TRUE(button.Pressed());
  EXPECT_LT(img.DrawColor().r, 1.f) << "a pressed button looks pressed on the same frame";
  EXPECT_EQ(clicks, 0);
  // The release is a few pixels from the press and still inside the button, which spans 400 to 600
  // both ways, so it counts as a click.
  Up({505, 495});
  Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(img.DrawColor(), engine::Color::White());
}

TEST_F(PointerRouterTest, ReleaseOutsideOrNotInteractableGivesNoClick) {
  auto& img = AddImage("Play", {500, 500}, {200, 200});
  auto& button = img.Object().Add<engine::Button>();
  int clicks = 0;
  auto sub = button.OnClick().Subscribe([&] { ++clicks; });
  Down({500, 500});
  Step();
  Up({900, 900});
  Step();
  EXPECT_EQ(clicks, 0);
  button.SetInteractable(false);
  // The same press and release within one frame does click an interactable button, as the next
  // test shows, so the zero here comes from the flag.
  Down({500, 500});
  Up({500, 500});
  Step();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button.Pressed());
}

TEST_F(PointerRouterTest, TopmostHitTestableWinsAndOthersAreSkipped) {
  auto& back = AddImage("Back", {500, 500}, {400, 400});
  // Same centre as Back but added later, so it lies on top and takes the press.
  auto& front = AddImage("Front", {500, 500}, {200, 200});
  auto& backButton = back.Object().Add<engine::Button>();
  auto& frontButton = front.Object().Add<engine::Button>();
  int backClicks = 0, frontClicks = 0;
  auto s1 = backButton.OnClick().Subscribe([&] { ++backClicks; });
  auto s2 = frontButton.OnClick().Subscribe([&] { ++frontClicks; });
  Down({500, 500});
  Up({500, 500});
  Step();
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(backClicks, 0);
  // Front stays in place but no longer catches presses, so the same point now reaches Back.
  front.SetHitTestable(false);
  Down({500, 500});
  Up({500, 500});
  Step();
  EXPECT_EQ(backClicks, 1);
  EXPECT_EQ(frontClicks, 1);
}

TEST_F(PointerRouterTest, PressOnAChildDrawableBubblesToTheButton) {
  auto& img = AddImage("Play", {500, 500}, {200, 200});
  auto& button = img.Object().Add<engine::Button>();
  // The icon has no button of its own, so a press that lands on it has to be passed up to its
  // parent.
  AddImage("Icon", {0, 0}, {50, 50}, &img.Object());
  int clicks = 0;
  auto sub = button.OnClick().Subscribe([&] { ++clicks; });
  Down({500, 500});
  Up({500, 500});
  Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRouterTest, DragHandleFollowsThePointerKeepingTheGrabOffset) {
  auto& img = AddImage("Piece", {500, 500}, {200, 200});
  auto& drag = img.Object().Add<engine::DragHandle>();
  int begins = 0, ends = 0;
  Vec2 atEnd;
  auto s1 = drag.OnDragBegin().Subscribe([&] { ++begins; });
  auto s2 = drag.OnDragEnd().Subscribe([&] {
    ++ends;
    // Read inside the callback, so the test fails if the end is raised before the last move is
    // applied.
    atEnd = img.GetTransform().AnchoredPosition();
  });
  // The grab point is (50, 20) from the centre, and that offset is kept: (850, 320) less (50, 20)
  // gives (800, 300).
  DragPointer({550, 520}, {850, 320});
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_NEAR(atEnd.x, 800.f, 1e-3f) << "drag-end sees the final position";
  EXPECT_NEAR(atEnd.y, 300.f, 1e-3f);
}

TEST_F(PointerRouterTest, EveryFingerDragsItsOwnPieceAtTheSameTime) {
  auto& a = AddImage("A", {300, 300}, {200, 200});
  auto& b = AddImage("B", {1200, 300}, {200, 200});
  auto& dragA = a.Object().Add<engine::DragHandle>();
  auto& dragB = b.Object().Add<engine::DragHandle>();
  int endsA = 0, endsB = 0;
  auto s1 = dragA.OnDragEnd().Subscribe([&] { ++endsA; });
  auto s2 = dragB.OnDragEnd().Subscribe([&] { ++endsB; });
  Down({300, 300}, 0);
  Step();
  Move({350, 300}, 0);
  Step();
  Down({1200, 300}, 1);
  Step();
  // Both fingers move in one frame, the later one first, so each move has to be matched to its
  // drag by finger number and not by order.
  Move({1300, 400}, 1);
  Move({400, 300}, 0);
  Step();
  EXPECT_TRUE(dragA.Dragging());
  EXPECT_TRUE(dragB.Dragging());
  EXPECT_EQ(b.GetTransform().AnchoredPosition(), (Vec2{1300, 400}));
  Up({1300, 400}, 1);
  Step();
  EXPECT_TRUE(dragA.Dragging()) << "the other finger's release ends only its own drag";
  EXPECT_EQ(endsB, 1);
  // The release is 20 pixels beyond finger 0's last move, and the piece ends at 420: the release
  // position counts as a final move.
  Up({420, 300}, 0);
  Step();
  EXPECT_EQ(endsA, 1);
  EXPECT_NEAR(a.GetTransform().AnchoredPosition().x, 420.f, 1e-3f);
}

// A wrist resting on one card, still, does not stop the finger that drags another.
TEST_F(PointerRouterTest, ARestingFingerNeverBlocksAnother) {
  auto& rest = AddImage("Rest", {300, 300}, {200, 200});
  auto& piece = AddImage("Piece", {1200, 300}, {200, 200});
  rest.Object().Add<engine::DragHandle>();
  auto& drag = piece.Object().Add<engine::DragHandle>();
  // Finger 3 is never moved or lifted, so its press stays open through the whole drag below.
  Down({300, 300}, 3);
  Step();
  DragPointer({1200, 300}, {1000, 600}, 5, 0);
  EXPECT_NEAR(piece.GetTransform().AnchoredPosition().y, 600.f, 1e-3f);
  EXPECT_FALSE(drag.Dragging());
  EXPECT_EQ(engine::PointerRouter::Ensure(engine_).Presses(), 1) << "the resting finger";
}

TEST_F(PointerRouterTest, TwoFingersOnOnePieceLeaveItWithTheFirst) {
  auto& piece = AddImage("Piece", {500, 500}, {200, 200});
  auto& drag = piece.Object().Add<engine::DragHandle>();
  int ends = 0;
  auto s = drag.OnDragEnd().Subscribe([&] { ++ends; });
  Down({500, 500}, 0);
  // The piece already belongs to finger 0. This finger's moves and its release must neither shift
  // the piece nor end the drag.
  Down({520, 480}, 1);
  Step();
  Move({560, 500}, 0);
  Step();
  Move({900, 900}, 1);
  Step();
  EXPECT_NEAR(piece.GetTransform().AnchoredPosition().x, 560.f, 1e-3f);
  Up({900, 900}, 1);
  Step();
  EXPECT_TRUE(drag.Dragging());
  EXPECT_EQ(ends, 0);
  Up({600, 500}, 0);
  Step();
  EXPECT_EQ(ends, 1);
  EXPECT_NEAR(piece.GetTransform().AnchoredPosition().x, 600.f, 1e-3f);
}

TEST_F(PointerRouterTest, NotInteractableHandleStartsNoDrag) {
  auto& img = AddImage("Piece", {500, 500}, {200, 200});
  auto& drag = img.Object().Add<engine::DragHandle>();
  drag.SetInteractable(false);
  int begins = 0;
  auto s = drag.OnDragBegin().Subscribe([&] { ++begins; });
  // 400 pixels is far beyond the drag threshold, so only the flag can explain why no drag begins.
  DragPointer({500, 500}, {900, 500});
  EXPECT_EQ(begins, 0);
  EXPECT_EQ(img.GetTransform().AnchoredPosition(), (Vec2{500, 500}));
}

TEST_F(PointerRouterTest, DragThresholdScalesWithTheScreen) {
  // Half the reference resolution: 10 reference pixels are 5 screen pixels.
  engine_.Settings().screenWidth = 960;
  engine_.Settings().screenHeight = 540;
  auto& img = AddImage("Piece", {500, 500}, {200, 200});
  auto& drag = img.Object().Add<engine::DragHandle>();
  // Events are in screen pixels: (250, 250) here is the piece's centre, (500, 500), in reference
  // pixels.
  Down({250, 250});
  Step();
  Move({254, 250});
  Step();
  EXPECT_FALSE(drag.Dragging());
  Move({256, 250});
  Step();
  EXPECT_TRUE(drag.Dragging());
  Up({256, 250});
  Step();
  // The piece moves the full distance from the press, including the part used up in passing the
  // threshold: 500 + 12, not 500 + 2.
  EXPECT_NEAR(img.GetTransform().AnchoredPosition().x, 512.f, 1e-3f)
      << "6 screen pixels are 12 reference pixels";
}

TEST_F(PointerRouterTest, DestroyingThePressedObjectMidDragIsSafe) {
  auto& img = AddImage("Piece", {500, 500}, {200, 200});
  auto& drag = img.Object().Add<engine::DragHandle>();
  // Looked up without Ensure, so the check also shows that a router exists without the test asking
  // for one.
  auto* es = engine_.Service<engine::PointerRouter>();
  ASSERT_NE(es, nullptr);
  Down({500, 500});
  Step();
  Move({600, 500});
  Step();
  EXPECT_TRUE(drag.Dragging());
  // The finger is still down, so the router goes on to get a move and a release for a target that
  // is gone. It must still close the press. Neither img nor drag may be used from here on.
  engine::SceneObject::Destroy(&img.Object());
  Move({700, 500});
  Step();
  Up({700, 500});
  Step();
  EXPECT_EQ(es->Presses(), 0);
}

}  // namespace

namespace {

// Every finger that goes down is reported, over a button or over nothing, once per press: moves
// and releases are not. FingersDown counts them until they lift, wherever they are.
TEST_F(PointerRouterTest, FingerDownReportsEveryPressWhereverItLands) {
  auto& img = AddImage("Play", {500, 500}, {200, 200});
  img.Object().Add<engine::Button>();
  std::vector<Vec2> downs;
  auto sub = engine::PointerRouter::Ensure(engine_).FingerDown().Subscribe(
      [&](const Vec2& p) { downs.push_back(p); });
  const engine::PointerRouter& router = engine::PointerRouter::Ensure(engine_);
  Down({500, 500});
  Step();
  EXPECT_EQ(router.FingersDown(), 1);
  // One finger lifts and another lands in the same frame, so the count ends at 1.
  Up({500, 500});
  Down({1500, 100}, 1);
  Move({1400, 100}, 1);
  Step();
  EXPECT_EQ(router.FingersDown(), 1) << "over nothing, and moving";
  Up({1500, 100}, 1);
  Step();
  EXPECT_EQ(router.FingersDown(), 0);
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[0], (Vec2{500.f, 500.f}));
  // The place of the press, not (1400, 100), where the finger had moved by the end of that frame.
  EXPECT_EQ(downs[1], (Vec2{1500.f, 100.f}));
}

}  // namespace

namespace {

// A tap anywhere is reported, on a receiver or on nothing; a drag or a long slide is not.
TEST_F(PointerRouterTest, TapAnywhereIsReportedWhereverItLands) {
  auto& img = AddImage("Piece", {500, 500}, {200, 200});
  img.Object().Add<engine::DragHandle>();
  std::vector<Vec2> taps;
  auto sub = engine::PointerRouter::Ensure(engine_).OnTapAnywhere().Subscribe(
      [&](const Vec2& at) { taps.push_back(at); });
  // Nothing lies here. The finger slips by (2, 1), which is still a tap, and the release point is
  // the one reported.
  Down({1500, 900});
  Step();
  Up({1502, 901});
  Step();
  Down({500, 500});
  Up({500, 500});
  Step();
  DragPointer({500, 500}, {800, 500});
  // The slide returns to its starting point before the release. Comparing only press and release
  // would take it for a tap, so the movement in between has to count.
  Down({1500, 200});
  Move({1600, 200});
  Up({1500, 200});
  Step();
  ASSERT_EQ(taps.size(), 2u);
  EXPECT_EQ(taps[0], (Vec2{1502, 901}));
  EXPECT_EQ(taps[1], (Vec2{500, 500}));
}

// A whole drag in one call: begin, the pivot moved, end, with the pointer where it was given.
TEST_F(PointerRouterTest, PlaceAtRunsAWholeDragInOneCall) {
  auto& img = AddImage("Piece", {500, 500}, {200, 200});
  auto& handle = img.Object().Add<engine::DragHandle>();
  std::string events;
  auto b = handle.OnDragBegin().Subscribe([&] { events += "begin "; });
  auto e = handle.OnDragEnd().Subscribe([&] {
    events += "end ";
    EXPECT_EQ(handle.PointerPosition(), (Vec2{1210, 300}));
    EXPECT_EQ(img.GetTransform().Position(), (Vec2{1200, 300}));
  });
  Step();
  // The first point is where the pivot goes, the second the pointer position that listeners read.
  // The event string also proves that the checks inside the end callback ran.
  EXPECT_TRUE(handle.PlaceAt({1200, 300}, {1210, 300}));
  EXPECT_EQ(events, "begin end ");
  EXPECT_FALSE(handle.Dragging());
  // A handle that is not interactable refuses: the call returns false and raises neither event.
  handle.SetInteractable(false);
  EXPECT_FALSE(handle.PlaceAt({100, 100}, {100, 100}));
  EXPECT_EQ(events, "begin end ");
}

}  // namespace
