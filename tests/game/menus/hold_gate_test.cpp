// The grown-ups' gate: only a press held for 3 s opens it; a tap or an early release does nothing.
#include "game/menus/hold_gate.h"

#include "tests/common/ui_fixture.h"

#include "engine/ui/pointer_router.h"

#include <gtest/gtest.h>

namespace {

class HoldGateTest : public ui_test::UiTest {
 protected:
  HoldGateTest() {
    engine::PointerRouter::Ensure(engine_);
    auto& image = AddImage("Lock", {1800, 980}, {120, 120});
    gate_ = &image.Object().Add<game::HoldGate>();
    engine::SceneObject& fill = image.Object().CreateChild("Fill");
    gate_->fill = &fill;
    sub_ = gate_->OnHeld().Subscribe([this] { ++opened_; });
  }
  float FillShare() const { return gate_->fill->GetTransform().LocalScale().y; }

  game::HoldGate* gate_ = nullptr;
  engine::Subscription sub_;
  int opened_ = 0;
};

TEST_F(HoldGateTest, ATapOrAShortHoldDoesNothing) {
  Down({1800, 980});
  Step();
  Up({1800, 980});
  Step();
  Down({1800, 980});
  StepSeconds(2.5);
  EXPECT_GT(FillShare(), 0.75f) << "the fill shows how long it has been held";
  Up({1800, 980});
  Step();
  EXPECT_EQ(FillShare(), 0.f);
  StepSeconds(1.0);
  EXPECT_EQ(opened_, 0);
}

TEST_F(HoldGateTest, AHoldOfThreeSecondsOpensItOnce) {
  Down({1800, 980});
  StepSeconds(2.9);
  EXPECT_EQ(opened_, 0);
  StepSeconds(0.2);
  EXPECT_EQ(opened_, 1);
  StepSeconds(4.0);
  EXPECT_EQ(opened_, 1) << "holding on does not open it again";
  Up({1800, 980});
  Step();
  // Game time stands still in the pause box; the gate runs on unscaled time.
  engine_.GetTime().SetTimeScale(0.0);
  Down({1800, 980});
  StepSeconds(3.1);
  EXPECT_EQ(opened_, 2);
}

}  // namespace
