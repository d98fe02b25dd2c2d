/*
 * Runs the easing curves alone, then tweens and sequences on a live scene object. The curves are
 * pure functions, sampled directly without a scene. The rest start a tween, advance the engine by
 * a fixed number of frames with Step or StepSeconds, and compare the object's transform and the
 * callback count with what that much time should give. Frames are 1/60 s, so the step counts
 * follow from the durations: 0.5 s is 30 steps.
 */
#include "engine/tween/tween.h"

#include "tests/common/engine_fixture.h"

#include "engine/core/scene_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::Ease;
using engine::Sequence;
using engine::Tween;
using engine::Vec2;

// Indexes kNames by the enum's value, so the names must stay in the enum's order, and a new Ease
// needs its name at the matching place. gtest needs the names to be unique and free of spaces.
std::string EaseName(const testing::TestParamInfo<Ease>& i) {
  constexpr const char* kNames[] = {"Linear",   "InQuad",     "OutQuad",  "InOutQuad", "InCubic",
                                    "OutCubic", "InOutCubic", "InSine",   "OutSine",   "InOutSine",
                                    "InBack",   "OutBack",    "OutBounce"};
  return kNames[static_cast<int>(i.param)];
}

class EaseSweep : public testing::TestWithParam<Ease> {};

// Linear moves 0.001 per sample, so the limit of 0.05 lets a curve run fifty times steeper and
// still catches a break between two pieces of a piecewise curve.
TEST_P(EaseSweep, StartsAtZeroEndsAtOneAndIsContinuous) {
  const Ease e = GetParam();
  EXPECT_NEAR(engine::Evaluate(e, 0.f), 0.f, 1e-6);
  EXPECT_NEAR(engine::Evaluate(e, 1.f), 1.f, 1e-6);
  float prev = engine::Evaluate(e, 0.f);
  for (int i = 1; i <= 1000; ++i) {
    const float v = engine::Evaluate(e, i / 1000.f);
    ASSERT_TRUE(std::isfinite(v));
    ASSERT_LT(std::abs(v - prev), 0.05f) << "jump at t=" << i / 1000.f;
    prev = v;
  }
}

INSTANTIATE_TEST_SUITE_P(All, EaseSweep,
                         testing::Values(Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad,
                                         Ease::InCubic, Ease::OutCubic, Ease::InOutCubic,
                                         Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InBack,
                                         Ease::OutBack, Ease::OutBounce),
                         EaseName);

// OutQuad at one half is 1 - (1 - 0.5)^2 = 0.75. InOutSine is symmetric, so its midpoint is one
// half.
TEST(Ease, ClosedForms) {
  EXPECT_NEAR(engine::Evaluate(Ease::OutQuad, 0.5f), 0.75f, 1e-6);
  EXPECT_NEAR(engine::Evaluate(Ease::InOutSine, 0.5f), 0.5f, 1e-6);
  EXPECT_NEAR(engine::Evaluate(Ease::Linear, 2.f), 1.f, 1e-6) << "progress is clamped";
}

class Tweens : public testing_support::EngineTest {
 protected:
  engine::SceneObject& obj_ = CurrentScene().CreateObject("o");
};

// After 15 of 30 steps the linear move is at 50. The end is compared with EXPECT_EQ, so the last
// step has to land on the target and not merely near it.
TEST_F(Tweens, MoveEndsExactlyOnTargetAndCompletesOnce) {
  int done = 0;
  Tween t = Tween::Move(obj_, {100, 0}, 0.5f).Eased(Ease::Linear).OnFinished([&] { ++done; });
  Step(15);
  EXPECT_NEAR(obj_.GetTransform().Position().x, 50.f, 1e-3);
  Step(15);
  EXPECT_EQ(obj_.GetTransform().Position(), (Vec2{100, 0}));
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(t.IsComplete());
  // Frames after the end must not run the callback again.
  Step(5);
  EXPECT_EQ(done, 1);
}

// The start position is read when the wait ends, not when the tween is made. The object is put at
// 20 during the wait, so 15 steps into the move it is at 20 + (100 - 20) / 2 = 60; a start taken
// at creation would give 50.
TEST_F(Tweens, StartAfterWaitsThenStartsFromWhereTheTargetIsThen) {
  int done = 0;
  // The returned Tween is dropped here, and the move must run all the same.
  Tween::Move(obj_, {100, 0}, 0.5f).Eased(Ease::Linear).StartAfter(0.5f).OnFinished([&] {
    ++done;
  });
  Step(15);
  EXPECT_EQ(obj_.GetTransform().Position().x, 0.f) << "nothing moves during the wait";
  obj_.GetTransform().SetPosition({20, 0});
  Step(30);
  EXPECT_NEAR(obj_.GetTransform().Position().x, 60.f, 1e-3) << "halfway from where it was";
  EXPECT_EQ(done, 0);
  Step(15);  // sixty steps of 1/60 s: one second, wait and move
  EXPECT_EQ(obj_.GetTransform().Position(), (Vec2{100, 0}));
  EXPECT_EQ(done, 1);
}

TEST_F(Tweens, KillStopsWithoutCompletionAndKillCompleteJumpsToEnd) {
  int done = 0;
  Tween a = Tween::Scale(obj_, 2.f, 1.f).OnFinished([&] { ++done; });
  Step(10);
  a.Stop();
  const Vec2 at = obj_.GetTransform().LocalScale();
  // 100 steps go well past the 60 the tween would have needed, so a tween still running would
  // show.
  Step(100);
  EXPECT_EQ(obj_.GetTransform().LocalScale(), at);
  EXPECT_EQ(done, 0);
  Tween b = Tween::Scale(obj_, 3.f, 1.f).OnFinished([&] { ++done; });
  // With true the end value and the callback both come inside the call; no frame runs before the
  // checks.
  b.Stop(true);
  EXPECT_EQ(obj_.GetTransform().LocalScale(), (Vec2{3, 3}));
  EXPECT_EQ(done, 1);
}

TEST_F(Tweens, StandsStillAtTimeScaleZeroUnlessUnscaled) {
  engine_.GetTime().SetTimeScale(0);
  Tween::MoveAnchored(obj_, {60, 0}, 1.f).Eased(Ease::Linear);
  auto& other = CurrentScene().CreateObject("other");
  Tween::MoveAnchored(other, {60, 0}, 1.f).Eased(Ease::Linear).SetUnscaled();
  Step(30);
  EXPECT_EQ(obj_.GetTransform().AnchoredPosition().x, 0.f);
  EXPECT_NEAR(other.GetTransform().AnchoredPosition().x, 30.f, 1e-3);
}

// The move would take 12 steps and the target goes after 2. The handle outlives the target and
// must then report neither active nor complete, which tells a dropped tween from a finished one.
TEST_F(Tweens, DestroyedTargetIsDroppedSilently) {
  int done = 0;
  Tween t = Tween::Move(obj_, {10, 10}, 0.2f).OnFinished([&] { ++done; });
  Step(2);
  engine::SceneObject::Destroy(&obj_);
  Step(30);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(t.IsComplete());
  EXPECT_EQ(done, 0);
}

// Time line: move until 0.5 s, wait until 1.0 s, callback, move back until 1.5 s, done. The checks
// fall at 0.5, 0.9, 1.1 and 1.6 s, the later ones clear of the boundaries so that rounding of
// frame times cannot decide them.
TEST_F(Tweens, SequenceRunsStepsInOrderWithPausesAndCallbacks) {
  std::vector<std::string> log;
  Sequence s = Sequence::Create();
  s.Then(Tween::MoveAnchored(obj_, {10, 0}, 0.5f).OnFinished([&] { log.push_back("moved"); }))
      .ThenWait(0.5f)
      .ThenCall([&] { log.push_back("callback"); })
      .Then(Tween::MoveAnchored(obj_, {0, 0}, 0.5f))
      .OnFinished([&] { log.push_back("done"); });
  StepSeconds(0.5);
  EXPECT_EQ(log, std::vector<std::string>{"moved"});
  StepSeconds(0.4);
  EXPECT_EQ(log.size(), 1u);
  StepSeconds(0.2);
  EXPECT_EQ(log, (std::vector<std::string>{"moved", "callback"}));
  StepSeconds(0.5);
  EXPECT_EQ(log, (std::vector<std::string>{"moved", "callback", "done"}));
  EXPECT_EQ(obj_.GetTransform().AnchoredPosition(), (Vec2{0, 0}));

  log.clear();
  Sequence k = Sequence::Create();
  k.ThenWait(0.2f).ThenCall([&] { log.push_back("never"); });
  k.Stop();
  Step(30);
  EXPECT_TRUE(log.empty()) << "a killed sequence runs none of its callbacks";
}

}  // namespace
