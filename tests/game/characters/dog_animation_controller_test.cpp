// The guide dog: views, tracks, idle routine, sounds and walks.
#include "game/characters/dog_animation_controller.h"

#include "tests/game/characters/character_fixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::AnimationRef;
using engine::Vec2;
using State = DogAnimationController::State;

// Watches the guide dog through its two skeleton views, the visible state that picks one of them,
// its position and the number of sounding voices. Track 0 of the play view carries the idle, track
// 1 the wait loop and track 2 the reactions, so the upper ones can end without disturbing those
// below. Walks and clapping use track 0 of the other view. MakeDog() must run first, since its
// step lets the idle routine begin before a test calls the dog.
class DogTest : public CharacterTest {
 protected:
  DogTest() {
    enter = &Anchor("Enter", {2100, 300});
    play = &Anchor("Play", {1600, 300});
    exit = &Anchor("Exit", {2300, 300});
    dogObject = &canvas->CreateChild("Dog");
    playView = &MakeView(*dogObject, "Play", "test_dog");
    startEndView = &MakeView(*dogObject, "StartEnd", "test_dog");
    audio = &dogObject->Add<engine::AudioSource>();
  }

  DogAnimationController::Def FullDef() {
    // Looked up in the play view only; both views load the same skeleton, so the walk and clap
    // found here also play in the other one.
    auto ref = [&](const char* n) { return playView->FindAnimation(n); };
    DogAnimationController::Def d;
    d.playSkeletonView = playView;
    d.startEndSkeletonView = startEndView;
    d.idleAnimations = {ref("Idle_1"), ref("Idle_2")};
    d.correctAnimations = {ref("Correct_1"), ref("Correct_2")};
    d.wrongAnimations = {ref("Wrong_1"), ref("Wrong_2")};
    d.openBoardAnimation = ref("OpenBoard");
    d.waitAnimation = ref("Wait");
    d.clapHandAnimation = ref("Clap");
    d.moveOutAnimation = ref("Walk");
    d.playAnchor = play;
    d.exitAnchor = exit;
    d.enterAnchor = enter;
    d.audioSource = audio;
    d.correctSounds = {Clip("beep_long")};
    d.wrongSounds = {Clip("beep_half")};
    d.completeLevelSounds = {Clip("beep_long")};
    d.moveInSounds = {Clip("beep_short")};
    return d;
  }

  DogAnimationController& MakeDog(DogAnimationController::Def def) {
    dog = &dogObject->Add<DogAnimationController>(std::move(def));
    Step();  // first frame: Start subscribes and starts the idle routine
    return *dog;
  }

  engine::SceneObject* enter = nullptr;
  engine::SceneObject* play = nullptr;
  engine::SceneObject* exit = nullptr;
  engine::SceneObject* dogObject = nullptr;
  engine::SkeletonView* playView = nullptr;
  engine::SkeletonView* startEndView = nullptr;
  engine::AudioSource* audio = nullptr;
  DogAnimationController* dog = nullptr;
};

TEST_F(DogTest, FirstFrameShowsThePlayViewAndIdlesInRandomOrder) {
  MakeDog(FullDef());
  EXPECT_EQ(dog->AnimVisibleState().Value(), State::play);
  EXPECT_TRUE(playView->Object().ActiveFlag());
  EXPECT_FALSE(startEndView->Object().ActiveFlag());
  // Every idle entry plays to its end, then one frame passes before the next one starts.
  std::string seen;
  engine::PlaybackHandle last = playView->Tracks()->Current(0);
  int plays = 0;
  // Six seconds of frames, looked at one by one so that no change of idle is missed.
  for (int frame = 0; frame < 60 * 6; ++frame) {
    Step();
    engine::PlaybackHandle now = playView->Tracks()->Current(0);
    // Handles are compared and not names, so the same idle drawn twice in a row still counts as
    // two plays.
    if (now != last) {
      EXPECT_TRUE(last.IsComplete()) << "an idle is replaced only once it has played out";
      ++plays;
      seen += now.AnimationName() + " ";
      last = now;
    }
  }
  EXPECT_GE(plays, 5);
  EXPECT_NE(seen.find("Idle_1"), std::string::npos);
  EXPECT_NE(seen.find("Idle_2"), std::string::npos);
}

TEST_F(DogTest, TwoQuickCorrectsOverlapTheirSoundsAndTheSecondReplacesTheFirst) {
  MakeDog(FullDef());
  dog->PlayCorrect();
  engine::PlaybackHandle first = playView->Tracks()->Current(2);
  // A tenth of a second, so the first reaction and its 1 s sound are both still running when the
  // second arrives.
  Step(6);
  dog->PlayCorrect();
  engine::PlaybackHandle second = playView->Tracks()->Current(2);
  EXPECT_NE(first, second);
  EXPECT_FALSE(first.IsPlaying());
  EXPECT_FLOAT_EQ(second.EndTime(), second.AnimationDuration()) << "played once";
  Step();
  EXPECT_EQ(Voices(), 2) << "one-shots never replace each other";
  StepSeconds(0.9);
  EXPECT_EQ(On(*playView, 2), "") << "the track empties after one play";
  EXPECT_NE(On(*playView, 0), "") << "the idle shows again";
}

TEST_F(DogTest, WaitKeepsLoopingUnderAReactionUntilStopped) {
  MakeDog(FullDef());
  dog->PlayWait();
  dog->PlayWrong();
  Step();
  EXPECT_EQ(On(*playView, 1), "Wait");
  EXPECT_TRUE(playView->Tracks()->Current(1).Loop());
  EXPECT_TRUE(On(*playView, 2).starts_with("Wrong_"));
  // Long enough for the reaction to end on track 2, while the wait on track 1 must go on.
  StepSeconds(1.0);
  EXPECT_EQ(On(*playView, 2), "");
  EXPECT_EQ(On(*playView, 1), "Wait") << "still looping after its first round";
  dog->StopWait();
  Step();
  EXPECT_EQ(playView->Tracks()->ActiveTrackCount(), 1) << "only the idle is left";
}

TEST_F(DogTest, WalkInIsLinearAndOnlyTheFirstOneHasItsSound) {
  MakeDog(FullDef());
  // Repeated on one component, because the walk sound is tied to the first walk of that dog and
  // not to each walk.
  for (int walk = 0; walk < 3; ++walk) {
    SCOPED_TRACE(walk);
    dog->SetEnterPosition();
    dog->PlayMoveIn();
    EXPECT_EQ(dog->AnimVisibleState().Value(), State::startEnd);
    EXPECT_FALSE(playView->Object().ActiveFlag());
    EXPECT_EQ(On(*startEndView, 0), "Walk");
    Step();
    EXPECT_EQ(Voices(), walk == 0 ? 1 : 0);
    // With the step above this is 0.75 s of the 1.5 s walk. Linear travel from 2100 to 1600 is
    // then at 1850; an eased start could still agree here, so the tolerance is small.
    StepSeconds(0.75 - 1.0 / 60);
    EXPECT_TRUE(Near(Pos(*dogObject), {1850, 300}, 0.5f)) << "half way at half time";
    StepSeconds(0.75);
    EXPECT_TRUE(Near(Pos(*dogObject), Pos(*play)));
    StepSeconds(0.5);
  }
  // Nothing switches back by itself: the dog walks on the spot until a play operation.
  EXPECT_EQ(dog->AnimVisibleState().Value(), State::startEnd);
  // Placing the dog does not change the view; the board reaction that follows brings the play view
  // back.
  dog->SetPlayPosition();
  dog->PlayOpenBoard();
  EXPECT_EQ(dog->AnimVisibleState().Value(), State::play);
  EXPECT_TRUE(playView->Object().ActiveFlag());
  EXPECT_EQ(On(*playView, 2), "OpenBoard");
}

TEST_F(DogTest, MoveOutDuringAWalkInStartsWhereTheDogIsAndTakesTheFullTime) {
  MakeDog(FullDef());
  dog->SetEnterPosition();
  dog->PlayMoveIn();
  // A third of the 1.5 s walk, so the dog is near x = 1933, clear of both anchors.
  StepSeconds(0.5);
  const Vec2 from = Pos(*dogObject);
  EXPECT_GT(from.x, Pos(*play).x + 1.f);
  EXPECT_LT(from.x, Pos(*enter).x - 1.f);
  dog->PlayMoveOut();
  Step();
  // The walk out takes 3.0 s, which is 180 frames, so one frame covers 1/180 of the way from where
  // the dog stood.
  EXPECT_TRUE(Near(Pos(*dogObject), Vec2::Lerp(from, Pos(*exit), 1.f / 180.f), 0.5f))
      << "no jump to either anchor";
  StepSeconds(1.5 - 1.0 / 60);
  EXPECT_TRUE(Near(Pos(*dogObject), Vec2::Lerp(from, Pos(*exit), 0.5f), 0.5f));
  // 2.9 s in, about 12 of some 367 units are left, which is more than the 5 asked for below.
  StepSeconds(1.4);
  EXPECT_GT(Vec2::Distance(Pos(*dogObject), Pos(*exit)), 5.f) << "not there before 3.0 s";
  StepSeconds(0.1);
  EXPECT_TRUE(Near(Pos(*dogObject), Pos(*exit)));
  StepSeconds(1.0);
  EXPECT_TRUE(Near(Pos(*dogObject), Pos(*exit))) << "the walk-in tween is gone";
}

TEST_F(DogTest, SetPlayPositionKillsTheWalk) {
  MakeDog(FullDef());
  dog->SetEnterPosition();
  EXPECT_EQ(Pos(*dogObject), Pos(*enter));
  dog->PlayMoveOut();
  StepSeconds(1.0);
  dog->SetPlayPosition();
  EXPECT_EQ(Pos(*dogObject), Pos(*play));
  // Reaches 3.5 s after the walk began, past its 3.0 s, so a surviving tween would have pulled the
  // dog to the exit.
  StepSeconds(2.5);
  EXPECT_EQ(Pos(*dogObject), Pos(*play));
}

TEST_F(DogTest, HiddenPlayViewHoldsTheIdleUntilItShowsAgain) {
  MakeDog(FullDef());
  engine::PlaybackHandle idle = playView->Tracks()->Current(0);
  dog->PlayClapHand();
  // Far longer than an idle takes. The unchanged handle and its small track time show that the
  // hidden view stands still.
  StepSeconds(5.0);
  EXPECT_EQ(playView->Tracks()->Current(0), idle) << "the routine waits at the hidden entry";
  EXPECT_LT(idle.TimeOnTrack(), 0.1f);
  EXPECT_EQ(On(*startEndView, 0), "Clap");
  EXPECT_TRUE(startEndView->Tracks()->Current(0).Loop());
  // A reaction brings the play view back, and the idle held on track 0 runs on to its end.
  dog->PlayCorrect();
  StepSeconds(1.2);
  EXPECT_TRUE(idle.IsComplete());
}

TEST_F(DogTest, ClapWithoutAnimationStillSwitchesAndSounds) {
  auto def = FullDef();
  // An empty reference skips the animation only; the switch of view and the sound do not depend on
  // it.
  def.clapHandAnimation = {};
  MakeDog(std::move(def));
  dog->PlayClapHand();
  Step();
  EXPECT_EQ(dog->AnimVisibleState().Value(), State::startEnd);
  EXPECT_TRUE(startEndView->Object().ActiveFlag());
  EXPECT_EQ(Voices(), 1);
}

TEST_F(DogTest, MissingEditorDataSkipsOnlyThoseSteps) {
  DogAnimationController::Def def;
  def.playSkeletonView = playView;
  def.startEndSkeletonView = startEndView;
  def.audioSource = audio;
  def.correctSounds = {Clip("beep_short")};
  MakeDog(std::move(def));
  dog->PlayWait();
  dog->PlayCorrect();  // no animations: the sound still plays
  dog->PlayWrong();
  dog->PlayOpenBoard();
  dog->PlayMoveIn();  // no walk sound: the flag stays, no anchor: no move
  dog->PlayMoveOut();
  dog->SetEnterPosition();
  dog->SetPlayPosition();
  dog->StopWait();
  Step();
  // Of all the calls above only PlayCorrect has a sound to play, so one voice is what remains.
  EXPECT_EQ(Voices(), 1);
  EXPECT_EQ(startEndView->Tracks()->ActiveTrackCount(), 0);
  EXPECT_EQ(dog->AnimVisibleState().Value(), State::startEnd);
  // With no idle entries the routine has nothing to choose from; a few frames show that it neither
  // plays nor gets stuck.
  dog->PlayIdleAnimation();
  Step(3);
  EXPECT_EQ(playView->Tracks()->ActiveTrackCount(), 0);
  EXPECT_TRUE(log_.Lines(engine::LogLevel::Warning).empty());
}

}  // namespace
}  // namespace game
