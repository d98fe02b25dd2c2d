// The cat: cheers, introduction moves, the 30 s rule of its remarks and the default ease.
#include "game/characters/cat_animation_controller.h"

#include "tests/game/characters/character_fixture.h"

#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game {
namespace {

using engine::Vec2;

// Follows the cat's position, its skeleton tracks and its sounds while cheers, introduction moves
// and remarks are started and interrupted. Idle and talk play on track 0, cheers on track 2, so a
// test can tell a cheer from what lies below it. A cheer runs as one sequence: appear, stay, call
// PlayIdle, go back. Several tests start a new call in the middle of a move and then step past the
// old end, to show that nothing of the old sequence is left.
class CatTest : public CharacterTest {
 protected:
  CatTest() {
    hidden = &Anchor("Hidden", {200, -300});
    shown = &Anchor("Shown", {200, 200});
    catObject = &canvas->CreateChild("Cat");
    view = &MakeView(*catObject, "View", "test_cat");
    // Starts disabled, so the cheer test can see that PlayCorrect itself switches the view on.
    view->SetEnabled(false);
    audio = &catObject->Add<engine::AudioSource>();
    CatAnimationController::Def d;
    d.guideSkeletonView = view;
    d.idleAnimation = view->FindAnimation("Idle");
    d.talkAnimation = view->FindAnimation("Talk");
    d.correctAnimations = {view->FindAnimation("Cheer_1")};
    // The start anchor is the visible place and the enter anchor the hidden one; swapping them
    // would turn every move round.
    d.startAnchor = shown;
    d.enterAnchor = hidden;
    d.audioSource = audio;
    d.startSounds = {Clip("beep_half")};
    d.randomSounds = {Clip("beep_short")};
    cat = &catObject->Add<CatAnimationController>(std::move(d));
  }

  engine::SceneObject* hidden = nullptr;
  engine::SceneObject* shown = nullptr;
  engine::SceneObject* catObject = nullptr;
  engine::SkeletonView* view = nullptr;
  engine::AudioSource* audio = nullptr;
  CatAnimationController* cat = nullptr;
};

TEST_F(CatTest, CheerAppearsStaysIdlesAndHidesIn269Seconds) {
  cat->PlayCorrect();
  EXPECT_TRUE(view->Enabled());
  EXPECT_EQ(Pos(*catObject), Pos(*hidden));
  EXPECT_EQ(On(*view, 2), "Cheer_1");
  // The entry ends at 0.8 s, which is why track 2 is empty when looked at 0.85 s in.
  EXPECT_FLOAT_EQ(view->Tracks()->Current(2).EndTime(), 0.8f);
  EXPECT_EQ(On(*view, 0), "") << "no idle before the callback";
  StepSeconds(0.7);
  EXPECT_TRUE(Near(Pos(*catObject), Pos(*shown)));
  StepSeconds(0.15);
  EXPECT_EQ(On(*view, 2), "") << "the cheer played once";
  // Stops at 1.65 s and, after the next 0.1 s, at 1.75 s, on either side of the PlayIdle call at
  // 1.69 s.
  StepSeconds(0.8);
  EXPECT_EQ(On(*view, 0), "");
  EXPECT_TRUE(Near(Pos(*catObject), Pos(*shown)));
  StepSeconds(0.1);
  EXPECT_EQ(On(*view, 0), "Idle") << "PlayIdle ran 1.69 s in";
  StepSeconds(0.95);
  EXPECT_TRUE(Near(Pos(*catObject), Pos(*hidden)));
}

TEST_F(CatTest, CorrectDuringACheerDropsTheOldSequence) {
  cat->PlayCorrect();
  // Late enough that the old callback is only 0.19 s away. The looks at 0.5 s and 1.2 s after the
  // restart would catch it; the new one comes at 1.69 s.
  StepSeconds(1.5);
  cat->PlayCorrect();
  EXPECT_EQ(Pos(*catObject), Pos(*hidden)) << "jumps back and starts over";
  // The old sequence would have called PlayIdle at 1.69 s and started its return move.
  StepSeconds(0.5);
  EXPECT_EQ(On(*view, 0), "");
  StepSeconds(0.7);
  EXPECT_TRUE(Near(Pos(*catObject), Pos(*shown)));
  EXPECT_EQ(On(*view, 0), "");
  StepSeconds(0.6);
  EXPECT_EQ(On(*view, 0), "Idle");
}

TEST_F(CatTest, MovesUseTheDefaultEase) {
  cat->PlayAppearOnStart();
  EXPECT_EQ(On(*view, 0), "Idle");
  Step();
  EXPECT_EQ(Voices(), 1) << "the introduction sound";
  // With the step above this makes 0.345 s, half of the 0.69 s move, so the linear share is 0.5.
  // It equals 20.7 frames, and a whole number of frames cannot hit it exactly, hence the wide
  // tolerance over a path of 500 units.
  StepSeconds(0.345 - 1.0 / 60);
  const float eased = engine::Evaluate(engine::kDefaultEase, 0.5f);
  // Within one frame's travel of the eased point, far from the linear one.
  EXPECT_TRUE(Near(Pos(*catObject), Vec2::Lerp(Pos(*hidden), Pos(*shown), eased), 13.f));
  EXPECT_FALSE(Near(Pos(*catObject), Vec2::Lerp(Pos(*hidden), Pos(*shown), 0.5f), 20.f))
      << "not linear";
}

TEST_F(CatTest, HideAfterTalkDuringTheAppearStartsFromTheShownPosition) {
  cat->PlayAppearOnStart();
  StepSeconds(0.3);
  cat->PlayTalk();
  EXPECT_EQ(On(*view, 0), "Talk");
  cat->PlayHideAfterTalk();
  // The cat first jumps to the shown place, although only 0.3 s of the appear move had passed, and
  // leaves from there.
  EXPECT_EQ(Pos(*catObject), Pos(*shown));
  EXPECT_EQ(On(*view, 0), "Idle");
  StepSeconds(0.7);
  EXPECT_TRUE(Near(Pos(*catObject), Pos(*hidden)));
  // Goes well past the time at which the interrupted appear move would have brought the cat back.
  StepSeconds(1.0);
  EXPECT_TRUE(Near(Pos(*catObject), Pos(*hidden))) << "the appear move is gone";
}

// A finger going down anywhere (here far from the cat) ends the talking cat's words; at any
// other time it does nothing. While it talks the cat pulses, and it ends at its own scale.
TEST_F(CatTest, ATouchAnywhereWhileTalkingSkipsTheIntroduction) {
  // Down and up go in before one step, so the pointer is released again and the next call is a
  // fresh press.
  const auto touch = [&] {
    engine_.Input().Push({.phase = engine::PointerEvent::Phase::Down, .position = {1800, 1000}});
    engine_.Input().Push({.phase = engine::PointerEvent::Phase::Up, .position = {1800, 1000}});
    Step();
  };
  touch();
  EXPECT_FALSE(cat->TalkSkipped()) << "not talking yet";
  cat->PlayAppearOnStart();
  EXPECT_TRUE(audio->IsPlaying()) << "the introduction speaks";
  cat->PlayTalk();
  float largest = 1.f;
  // One second of frames. The largest scale is kept, since the pulse may be anywhere in its cycle
  // at the end.
  for (int i = 0; i < 60; ++i) {
    Step();
    largest = std::max(largest, catObject->GetTransform().LocalScale().x);
  }
  EXPECT_GT(largest, 1.03f) << "the talking cat pulses";
  EXPECT_LE(largest, 1.f + CatAnimationController::kTalkPulseGrowth + 1e-4f);
  touch();
  EXPECT_TRUE(cat->TalkSkipped());
  EXPECT_FALSE(audio->IsPlaying());
  cat->PlayHideAfterTalk();
  EXPECT_FLOAT_EQ(catObject->GetTransform().LocalScale().x, 1.f);
  cat->PlayTalk();
  EXPECT_FALSE(cat->TalkSkipped()) << "a new talk starts unskipped";
  cat->PlayHideAfterTalk();
  // The talk has ended, so the touch must leave the flag that PlayTalk cleared as it is.
  touch();
  EXPECT_FALSE(cat->TalkSkipped());
  EXPECT_FLOAT_EQ(catObject->GetTransform().LocalScale().x, 1.f);
}

TEST_F(CatTest, SetPositionsAndAppearOnCorrectStopTheMove) {
  cat->PlayCorrect();
  StepSeconds(0.3);
  cat->SetStartPosition();
  EXPECT_EQ(Pos(*catObject), Pos(*shown));
  // Longer than the whole 2.69 s cheer, so any part of it still alive would have moved the cat.
  StepSeconds(3.0);
  EXPECT_EQ(Pos(*catObject), Pos(*shown));
  cat->PlayCorrect();
  StepSeconds(0.3);
  const Vec2 where = Pos(*catObject);
  // Stops the cat where it is, without taking it to either anchor.
  cat->PlayAppearOnCorrect();
  StepSeconds(3.0);
  EXPECT_EQ(Pos(*catObject), where);
  cat->SetHidePosition();
  EXPECT_EQ(Pos(*catObject), Pos(*hidden));
}

// Remarks: the first call records the time, later ones speak only more than 30 s after the last.
TEST_F(CatTest, RandomRemarksAtMostOncePer30Seconds) {
  struct Call {
    double at;
    bool speaks;
  };
  // The call at 10 s only records. At 35 s 25 s have passed, at 41 s 31 s, so the cat speaks and
  // records anew; 60 s is 19 s later and 71.5 s is 30.5 s later. The silent call at 35 s must not
  // record, or 41 s would be silent too.
  const Call calls[] = {{10.0, false}, {35.0, false}, {41.0, true}, {60.0, false}, {71.5, true}};
  for (const Call& c : calls) {
    // Steps to an absolute scene time, so the extra frames of earlier rounds do not add up.
    StepSeconds(c.at - engine_.GetTime().TimeInScene());
    SCOPED_TRACE(c.at);
    const float before = cat->LastPlayRandomSoundTime();
    cat->PlayIdle();
    Step();
    EXPECT_EQ(Voices(), c.speaks ? 1 : 0);
    if (c.speaks) {
      EXPECT_GT(cat->LastPlayRandomSoundTime(), before);
    }
    StepSeconds(0.3);  // the remark ends
  }
}

// Has no cat of its own, because the test needs one built in a fresh scene whose clock stands at
// zero.
class CatAtSceneStartTest : public CharacterTest {};

TEST_F(CatAtSceneStartTest, AFirstIdleAtTimeZeroStillReadsAsNotRecorded) {
  CatAnimationController* cat = nullptr;
  LoadScene("Fresh", [&](engine::Scene& s) {
    engine::SceneObject& o = s.CreateObject("Cat");
    auto& audio = o.Add<engine::AudioSource>();
    CatAnimationController::Def d;
    d.audioSource = &audio;
    d.randomSounds = {Clip("beep_short")};
    cat = &o.Add<CatAnimationController>(std::move(d));
  });
  // Makes the first call fall at exactly 0, the value that also stands for "nothing recorded yet".
  engine_.GetTime().ResetLevelTime();
  cat->PlayIdle();
  EXPECT_EQ(cat->LastPlayRandomSoundTime(), 0.f);
  // Over 30 s, so a recorded first call would let the cat speak here; since 0 reads as unrecorded,
  // this call records instead.
  StepSeconds(40.0);
  cat->PlayIdle();
  Step();
  EXPECT_EQ(Voices(), 0) << "records instead of speaking";
  EXPECT_GT(cat->LastPlayRandomSoundTime(), 39.f);
}

}  // namespace
}  // namespace game
