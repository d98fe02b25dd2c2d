// BoardBackgrounds (the slide, once per component) and FrontCanvas (the flash).
#include "tests/game/characters/character_fixture.h"

#include "engine/ui/image.h"

#include "game/characters/board_backgrounds.h"
#include "game/characters/front_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game {
namespace {

using engine::Vec2;

// Checks the boards' slide and the white flash by stepping frames and comparing positions, colour
// and active flags with the expected moments. The board tests choose whether ManualActive is set
// before the first frame or later, since that setting is what starts the slide. The flash tests
// call FlashEffect() on a hidden panel and follow its alpha. Both parts look at what a restart or
// a destroyed component leaves behind.
class BoardsTest : public CharacterTest {
 protected:
  BoardBackgrounds& MakeBoards(bool manualActiveAtOnce) {
    drop = &canvas->CreateChild("Drop");
    drag = &canvas->CreateChild("Drag");
    BoardBackgrounds::Def d;
    d.dropBoard = drop;
    d.dropBoardStartAnchor = &Anchor("DropStart", {960, 1400});
    d.dropBoardPlayAnchor = &Anchor("DropPlay", {960, 700});
    d.dragBoard = drag;
    d.dragBoardStartAnchor = &Anchor("DragStart", {960, -400});
    d.dragBoardPlayAnchor = &Anchor("DragPlay", {960, 200});
    auto& b = canvas->CreateChild("Boards").Add<BoardBackgrounds>(std::move(d));
    // No frame has run yet, so with true the slide is already under way in the first Step().
    b.SetManualActive(manualActiveAtOnce);
    return b;
  }
  engine::SceneObject* drop = nullptr;
  engine::SceneObject* drag = nullptr;
};

TEST_F(BoardsTest, WithoutManualActiveTheBoardsStayAtTheirStart) {
  MakeBoards(false);
  StepSeconds(10.0);
  EXPECT_EQ(Pos(*drop), (Vec2{960, 1400}));
  EXPECT_EQ(Pos(*drag), (Vec2{960, -400}));
}

TEST_F(BoardsTest, ManualActiveAlreadySetSlidesFromTheFirstFrameAndOnlyOnce) {
  BoardBackgrounds& b = MakeBoards(true);
  EXPECT_EQ(BoardBackgrounds::Instance().Get(), &b);
  Step();
  EXPECT_LT(Pos(*drop).y, 1400.f);
  EXPECT_GT(Pos(*drag).y, -400.f);
  // Ends past 1.5 s, when the boards are snapped to their anchors; hence exact equality and no
  // tolerance.
  StepSeconds(1.5);
  EXPECT_EQ(Pos(*drop), (Vec2{960, 700}));
  EXPECT_EQ(Pos(*drag), (Vec2{960, 200}));
  // Nothing resets ManualActive: later settings have no effect.
  b.SetStart();
  // Taking the value through false to true would start a slide if the component had not already
  // used its one start.
  b.SetManualActive(false);
  b.SetManualActive(true);
  StepSeconds(2.0);
  EXPECT_EQ(Pos(*drop), (Vec2{960, 1400}));
}

TEST_F(BoardsTest, ARestartedSlideSnapsOneAndAHalfSecondsAfterTheLastCall) {
  BoardBackgrounds& b = MakeBoards(false);
  Step();
  b.SetManualActive(true);
  Step();
  StepSeconds(0.6);
  b.PlayStartAnimation();
  // The first slide is now 1.8 s old, so its snap, due at 1.5 s, would show as the play position
  // if the restart had not dropped it.
  StepSeconds(1.2);  // the first slide's tweens have run out; the second's still run
  EXPECT_NE(Pos(*drop), (Vec2{960, 700}));
  StepSeconds(0.3);
  EXPECT_EQ(Pos(*drop), (Vec2{960, 700}));
  EXPECT_EQ(Pos(*drag), (Vec2{960, 200}));
}

TEST_F(BoardsTest, InstanceIsTheNewestAndReadsNullOnceDestroyed) {
  // Stays alive throughout, so the null at the end also shows that the instance does not fall back
  // to an older component.
  BoardBackgrounds& first = MakeBoards(false);
  BoardBackgrounds& second = MakeBoards(false);
  EXPECT_EQ(BoardBackgrounds::Instance().Get(), &second);
  engine::SceneObject::Destroy(&second.Object());
  EXPECT_FALSE(BoardBackgrounds::Instance()) << "never cleared, never dangling";
  (void)first;
}

class FlashTest : public CharacterTest {
 protected:
  FlashTest() {
    panelObject = &canvas->CreateChild("Flash");
    panel = &panelObject->Add<engine::Image>();
    panel->SetColor(engine::Color::Clear());
    panelObject->SetActiveFlag(false);
    // Added to the canvas and not to the panel, so the component stays active while the panel is
    // hidden.
    front = &canvas->Add<FrontCanvas>(FrontCanvas::Def{panel});
  }
  engine::SceneObject* panelObject = nullptr;
  engine::Image* panel = nullptr;
  FrontCanvas* front = nullptr;
};

TEST_F(FlashTest, WhitensThenClearsAndEndsHidden) {
  EXPECT_EQ(FrontCanvas::Instance().Get(), front);
  front->FlashEffect();
  EXPECT_TRUE(panelObject->ActiveFlag());
  float peak = 0.f;
  // 27 frames are 0.45 s. The peak is collected on the way because the last frame may already be
  // on the falling side.
  for (int frame = 0; frame < 27; ++frame) {
    Step();
    peak = std::max(peak, panel->GetColor().a);
  }
  EXPECT_GT(peak, 0.99f) << "opaque white at 0.45 s";
  EXPECT_LT(panel->GetColor().a, 1.f) << "and clearing from there";
  // From 0.45 s to 1.35 s, still inside the 1.41 s of the flash; the next 0.1 s lead past its end.
  StepSeconds(0.9);
  EXPECT_TRUE(panelObject->ActiveFlag());
  StepSeconds(0.1);
  EXPECT_FALSE(panelObject->ActiveFlag());
  EXPECT_EQ(panel->GetColor(), engine::Color::Clear());
}

TEST_F(FlashTest, ASecondFlashCutsInWithoutAGap) {
  front->FlashEffect();
  StepSeconds(0.2);
  const float partly = panel->GetColor().a;
  EXPECT_GT(partly, 0.2f);
  EXPECT_LT(partly, 1.f);
  front->FlashEffect();
  EXPECT_TRUE(panelObject->ActiveFlag()) << "hidden by the old flash, shown by the new one";
  Step();
  EXPECT_GE(panel->GetColor().a, partly) << "rises from where the first had got to";
  // The first flash, 0.2 s older, would have hidden the panel 1.21 s after the second began. These
  // 80 frames cover that moment, so a leftover hide would appear as a gap.
  for (int frame = 0; frame < 80; ++frame) {
    Step();
    ASSERT_TRUE(panelObject->ActiveFlag()) << "gap at frame " << frame;
  }
  StepSeconds(0.1);
  EXPECT_FALSE(panelObject->ActiveFlag()) << "1.41 s after the second flash";
}

TEST_F(FlashTest, DestroyingTheCanvasEndsTheFlashWithThePanelHidden) {
  front->FlashEffect();
  StepSeconds(0.3);
  // Destroys only the component; the panel lives on and must be hidden at once, with no frame to
  // help.
  engine::SceneObject::Destroy(front);
  EXPECT_FALSE(panelObject->ActiveFlag());
  StepSeconds(2.0);
  EXPECT_FALSE(panelObject->ActiveFlag());
  EXPECT_TRUE(log_.Lines(engine::LogLevel::Error).empty());
}

TEST_F(FlashTest, AFlashWithoutPanelDoesNothingVisible) {
  // Swaps in a Def without a panel, so the old panel must stay untouched.
  front->Configure({});
  front->FlashEffect();
  StepSeconds(2.0);
  EXPECT_FALSE(panelObject->ActiveFlag());
  EXPECT_TRUE(log_.Lines().empty());
}

}  // namespace
}  // namespace game
