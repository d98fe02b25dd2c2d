#include "engine/ui/focus_navigator.h"

#include "tests/common/ui_fixture.h"

#include "engine/ui/button.h"
#include "engine/ui/focusable.h"
#include "engine/ui/pointer_router.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Key;
using engine::Vec2;

class FocusNavigatorTest : public ui_test::UiTest {
 protected:
  FocusNavigatorTest() { engine::PointerRouter::Ensure(engine_); }

  engine::Button& AddButton(const std::string& name, Vec2 center, int group = 0) {
    auto& image = AddImage(name, center, {100, 100});
    image.Object().Add<engine::Focusable>().group = group;
    auto& button = image.Object().Add<engine::Button>();
    button.OnClick().Subscribe([this, name] { clicked_ += name + " "; }).KeepIn(subs_);
    return button;
  }
  void Press(Key key) {
    engine_.Input().Push(engine::KeyEvent{key, true});
    Step();
    engine_.Input().Push(engine::KeyEvent{key, false});
    Step();
  }
  engine::FocusNavigator& Nav() { return engine::FocusNavigator::Ensure(engine_); }
  std::string FocusedName() {
    engine::SceneObject* o = Nav().Focused();
    return o ? o->Name() : "nothing";
  }

  std::string clicked_;
  engine::SubscriptionBag subs_;
};

// Lower groups first; within one, the top row first and left to right; wrapping both ways.
TEST_F(FocusNavigatorTest, TabVisitsGroupsThenRowsThenLeftToRight) {
  AddButton("PlaceLow", {300, 200}, 1);
  AddButton("PieceRight", {900, 800});
  AddButton("PieceLeft", {300, 800});
  engine::Button& below = AddButton("PieceBelow", {100, 400});
  below.Object().Add<engine::Focusable>();  // marked twice: still one stop
  std::string seen;
  for (int i = 0; i < 5; ++i) {
    Press(Key::Tab);
    seen += FocusedName() + " ";
  }
  EXPECT_EQ(seen, "PieceLeft PieceRight PieceBelow PlaceLow PieceLeft ");
  Press(Key::BackTab);
  EXPECT_EQ(FocusedName(), "PlaceLow");
  Press(Key::Left);
  EXPECT_EQ(FocusedName(), "PieceBelow");
  EXPECT_TRUE(Nav().RingShown());
  EXPECT_EQ(clicked_, "") << "moving the focus taps nothing";
}

// Space taps the focused object at its centre; held, it is a held press; a finger hides the ring.
TEST_F(FocusNavigatorTest, SpaceAndEnterTapTheFocusedObject) {
  AddButton("A", {300, 500});
  engine::Button& b = AddButton("B", {700, 500});
  Press(Key::Space);  // nothing focused yet: the first press shows the focus
  EXPECT_EQ(clicked_, "");
  EXPECT_EQ(FocusedName(), "A");
  Press(Key::Right);
  engine_.Input().Push(engine::KeyEvent{Key::Enter, true});
  Step();
  EXPECT_TRUE(b.Pressed());
  StepSeconds(1.0);
  EXPECT_EQ(clicked_, "");
  engine_.Input().Push(engine::KeyEvent{Key::Enter, false});
  Step();
  EXPECT_EQ(clicked_, "B ");
  Down({300, 500});
  Step();
  EXPECT_FALSE(Nav().RingShown());
}

// A pop-up's backdrop covers what lies under it: only what a tap could reach takes the focus.
TEST_F(FocusNavigatorTest, ObjectsUnderABackdropAreNotVisited) {
  AddButton("Under", {300, 500});
  auto& backdrop = AddImage("Backdrop", {960, 540}, {1920, 1080});
  AddButton("OnTop", {600, 500}, 2);
  Press(Key::Tab);
  EXPECT_EQ(FocusedName(), "OnTop");
  Press(Key::Tab);
  EXPECT_EQ(FocusedName(), "OnTop");
  backdrop.Object().SetActiveFlag(false);
  Press(Key::Tab);
  EXPECT_EQ(FocusedName(), "Under");
}

TEST_F(FocusNavigatorTest, OneSwitchModeStepsByItselfAndSpaceSelects) {
  AddButton("A", {300, 500});
  AddButton("B", {700, 500});
  Nav().SetSwitchStep(0.5);
  Step();
  EXPECT_EQ(FocusedName(), "A");
  EXPECT_TRUE(Nav().RingShown());
  StepSeconds(0.4);
  EXPECT_EQ(FocusedName(), "A");
  StepSeconds(0.2);
  EXPECT_EQ(FocusedName(), "B");
  Press(Key::Space);
  EXPECT_EQ(clicked_, "B ");
  StepSeconds(0.45);
  EXPECT_EQ(FocusedName(), "B") << "the stepping starts over after a selection";
  StepSeconds(0.1);
  EXPECT_EQ(FocusedName(), "A");
  Nav().SetSwitchStep(0.0);
  StepSeconds(2.0);
  EXPECT_EQ(FocusedName(), "A");
}

// A stop kept from the switch's scan is passed by while the focus steps by itself, and is a stop
// of the keys again once it does not.
TEST_F(FocusNavigatorTest, TheSwitchScanPassesByWhatIsKeptFromIt) {
  AddButton("A", {300, 500});
  AddButton("Lock", {700, 500}).Object().Get<engine::Focusable>()->skippedBySwitch = true;
  AddButton("C", {1100, 500});
  Nav().SetSwitchStep(0.5);
  Step();
  EXPECT_EQ(FocusedName(), "A");
  StepSeconds(0.55);
  EXPECT_EQ(FocusedName(), "C");
  Nav().SetSwitchStep(0.0);
  Press(Key::Tab);
  EXPECT_EQ(FocusedName(), "A");
  Press(Key::Tab);
  EXPECT_EQ(FocusedName(), "Lock");
}

TEST_F(FocusNavigatorTest, EscapeRaisesBack) {
  int backs = 0;
  auto sub = Nav().OnBack().Subscribe([&] { ++backs; });
  Press(Key::Escape);
  EXPECT_EQ(backs, 1);
}

}  // namespace
