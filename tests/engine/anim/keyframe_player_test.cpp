// KeyframePlayer: named states on game time, looping or held, and the state with no keys.
#include "engine/anim/keyframe_player.h"

#include "tests/common/engine_fixture.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

#include <gtest/gtest.h>

namespace {

using engine::KeyframePlayer;
using engine::KeyframeState;
using engine::PoseKey;
using engine::Vec2;

/// A wobble: 0 -> 10 degrees at 0.5 s, back to 0 at 1 s; scale 1 -> 1.2 -> 1.
KeyframeState Wobble(bool loop) {
  // Each key holds time, scale and rotation; the last pose equals the first, so a looping state
  // wraps at 1 s without a jump.
  return {{{0.f, {1.f, 1.f}, 0.f}, {0.5f, {1.2f, 1.2f}, 10.f}, {1.f, {1.f, 1.f}, 0.f}}, loop};
}

// Gives each test the same wobble looping and not looping, plus a state without keys. Rotation()
// reads the transform, not the player, so the tests see what was really applied.
class KeyframePlayerTest : public testing_support::EngineTest {
 protected:
  KeyframePlayerTest() {
    object = &CurrentScene().CreateObject("Root");
    player = &object->Add<KeyframePlayer>();
    player->SetState("Loop", Wobble(true));
    player->SetState("Once", Wobble(false));
    player->SetState("None", {});
  }
  float Rotation() const { return object->GetTransform().LocalRotation(); }

  engine::SceneObject* object = nullptr;
  KeyframePlayer* player = nullptr;
};

TEST(KeyframeState, SamplesEaseBetweenKeysWrapWhenLoopingAndHoldOtherwise) {
  struct Case {
    bool loop;
    float t;
    float rotation;
  };
  // The share u of a span is eased as 3u^2 - 2u^3: t 0.125 is a quarter of the first span, giving
  // 0.1875 - 0.03125 = 0.15625 of 10 degrees. Looping takes 2.25 back to 0.25; otherwise times
  // outside the keys hold the nearest one.
  for (const Case& c : {Case{false, 0.f, 0.f}, Case{false, 0.5f, 10.f}, Case{false, 0.25f, 5.f},
                        Case{false, 0.125f, 10.f * 0.15625f}, Case{false, 3.f, 0.f},
                        Case{true, 1.5f, 10.f}, Case{true, 2.25f, 5.f}, Case{false, -1.f, 0.f}}) {
    EXPECT_NEAR(Wobble(c.loop).Sample(c.t).rotation, c.rotation, 1e-4f)
        << "loop " << c.loop << " t " << c.t;
  }
  const PoseKey mid = Wobble(false).Sample(0.5f);
  EXPECT_FLOAT_EQ(mid.scale.x, 1.2f);
  EXPECT_FLOAT_EQ(KeyframeState{}.Sample(1.f).scale.x, 1.f) << "no keys: the rest pose";
}

TEST_F(KeyframePlayerTest, PlaysOnGameTimeAndStandsStillWhilePaused) {
  player->Play("Once");
  EXPECT_EQ(player->CurrentState(), "Once");
  StepSeconds(0.5);
  EXPECT_NEAR(Rotation(), 10.f, 0.1f);
  engine_.GetTime().SetTimeScale(0.f);
  StepSeconds(0.3);
  EXPECT_NEAR(Rotation(), 10.f, 0.1f);
  engine_.GetTime().SetTimeScale(1.f);
  StepSeconds(2.0);
  EXPECT_FLOAT_EQ(Rotation(), 0.f) << "a state that does not loop holds its last key";
  EXPECT_FLOAT_EQ(object->GetTransform().LocalScale().x, 1.f);
}

TEST_F(KeyframePlayerTest, ALoopingStateKeepsGoingAndTheEmptyStateLeavesTheTransformAlone) {
  player->Play("Loop");
  StepSeconds(2.5);
  EXPECT_NEAR(Rotation(), 10.f, 0.1f) << "2.5 s is the middle of the third round";
  StepSeconds(0.25);
  // At 2.75 s the wobble is on its way down, near 5 degrees, so an empty state that reset the pose
  // would show.
  player->Play("None");
  const float left = Rotation();
  EXPECT_GT(left, 1.f);
  StepSeconds(1.0);
  EXPECT_FLOAT_EQ(Rotation(), left);
  EXPECT_EQ(player->CurrentState(), "None");
}

TEST_F(KeyframePlayerTest, PlayRestartsAStateAndAnUnknownNameChangesNothing) {
  player->Play("Once");
  StepSeconds(0.5);
  // No step follows before the checks: Play itself must rewind the state time and write the first
  // pose over the 10 degrees left from before.
  player->Play("Once");
  EXPECT_FLOAT_EQ(player->StateTime(), 0.f);
  EXPECT_FLOAT_EQ(Rotation(), 0.f) << "the first pose applies at once";
  player->Play("Missing");
  EXPECT_EQ(player->CurrentState(), "Once");
  EXPECT_TRUE(log_.Contains("has no state 'Missing'"));
}

}  // namespace
