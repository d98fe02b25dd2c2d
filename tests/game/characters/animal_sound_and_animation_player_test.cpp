// The animal player: first-time play, counters, buttons, and what disabling cancels.
#include "game/characters/animal_sound_and_animation_player.h"

#include "tests/game/characters/character_fixture.h"

#include "engine/audio/tone_clip.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

#include "game/characters/front_canvas.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Runs the animal player on a stepped clock and reads its counters, picture, figure and audio
// source at moments chosen around its timers. A test hands over an animal while the player's
// object is inactive; Show() then enables the object, which starts the first-time play: a wait of
// 0.69 s, then sound and movement together. The sound counter goes up before a clip is chosen, the
// animation counter when a movement ends. Disabling the object cancels the first-time play but not
// the timer of a movement already running.
class AnimalPlayerTest : public CharacterTest {
 protected:
  AnimalPlayerTest() {
    playerObject = &canvas->CreateChild("AnimalPlayer");
    // Done before the player is added, so nothing starts until Show() enables the object, by which
    // time the test has set its animal.
    playerObject->SetActiveFlag(false);  // as the board keeps it during play
    image = &playerObject->CreateChild("Main").Add<engine::Image>();
    soundButton = &playerObject->CreateChild("Sound").Add<engine::Button>();
    animButton = &playerObject->CreateChild("Anim").Add<engine::Button>();
    audio = &playerObject->Add<engine::AudioSource>();
    hand = &playerObject->CreateChild("Hand");
    animalButton = &image->Object().Add<engine::Button>();
    player = &playerObject->Add<AnimalSoundAndAnimationPlayer>(AnimalSoundAndAnimationPlayer::Def{
        image, soundButton, animButton, audio, hand, animalButton});
  }

  // With `figure` false the animation path stays unset, and SetAnimal then builds no figure
  // object.
  AnimalConfigPtr Animal(std::vector<engine::AudioClipPtr> sounds, bool figure = true) {
    auto a = std::make_shared<AnimalConfig>("Test");
    a->SetFullSprite(Store().LoadSprite("skeleton/animal.png"));
    if (figure) a->SetAnimation("skeleton/test_animal.json");
    a->SetAnimalSounds(std::move(sounds));
    return a;
  }
  // Looked up afresh on each call, because SetAnimal destroys the figure of the previous animal.
  // Null when the animal has none.
  engine::SkeletonView* Figure() {
    return player->AnimationObject() ? player->AnimationObject()->Get<engine::SkeletonView>()
                                     : nullptr;
  }
  // The step uses up one frame, so a later StepSeconds(0.6) ends about 0.617 s after enabling.
  void Show() {
    playerObject->SetActiveFlag(true);
    Step();
  }

  engine::SceneObject* playerObject = nullptr;
  engine::Image* image = nullptr;
  engine::Button* soundButton = nullptr;
  engine::Button* animButton = nullptr;
  engine::Button* animalButton = nullptr;
  engine::AudioSource* audio = nullptr;
  engine::SceneObject* hand = nullptr;
  AnimalSoundAndAnimationPlayer* player = nullptr;
};

TEST_F(AnimalPlayerTest, SetAnimalShowsTheStillPictureAndBuildsAHiddenFigure) {
  player->SetAnimal(Animal({Clip("beep_half")}), 1.5f);
  EXPECT_EQ(image->GetTransform().LocalScale(), (engine::Vec2{1.5f, 1.5f}));
  // The scale is kept apart from the size: 120 by 100 at scale 1.5 covers 180 by 150.
  EXPECT_EQ(image->GetTransform().Size(), (engine::Vec2{120, 100}));
  EXPECT_TRUE(image->Enabled());
  ASSERT_TRUE(Figure());
  EXPECT_EQ(&player->AnimationObject()->GetTransform().Parent()->Owner(), &image->Object());
  EXPECT_FALSE(player->AnimationObject()->ActiveFlag());
  // The next animal has a figure too, so only the old pointer can show that the first one was
  // destroyed and not just replaced.
  engine::SceneObject* old = player->AnimationObject();
  player->SetAnimal(Animal({}), 1.f);
  EXPECT_FALSE(old->Alive()) << "the old figure is destroyed";
  player->SetAnimal(Animal({}, false), 1.f);
  EXPECT_FALSE(player->AnimationObject());
}

// On a right drop the dog speaks first; the animal's call and its figure wait for the words.
TEST_F(AnimalPlayerTest, TheAnimalAnswersAfterTheVoiceLineSpeaking) {
  audio->SetKind(engine::SoundKind::Voice);
  auto& dog = canvas->CreateChild("Dog").Add<engine::AudioSource>();
  dog.SetKind(engine::SoundKind::Voice);
  dog.SetClip(Clip("beep_long"));  // 1 s
  player->SetAnimal(Animal({Clip("beep_short"), Clip("beep_half")}), 1.f);
  // The line must already be speaking when the first-time play starts, or there would be nothing
  // to wait for.
  dog.Play();
  Show();
  // Without the dog the answer would come at 0.69 s, so a counter still at 0 here proves the wait.
  // The next 0.3 s pass the end of the 1 s line.
  StepSeconds(0.8);
  EXPECT_EQ(player->SoundIndex(), 0) << "still waiting for the dog";
  EXPECT_FALSE(player->IsPlayingAnimation());
  StepSeconds(0.3);
  EXPECT_FALSE(dog.IsPlaying());
  EXPECT_EQ(player->SoundIndex(), 1);
  EXPECT_TRUE(player->IsPlayingAnimation());
  EXPECT_TRUE(audio->IsPlaying());
}

// Tapping the finished animal answers: it makes its next sound and moves again; during the
// first-time play the tap is ignored, as the buttons are.
TEST_F(AnimalPlayerTest, TappingTheFinishedAnimalPlaysItAgain) {
  player->SetAnimal(Animal({Clip("beep_short"), Clip("beep_half")}), 1.f);
  Show();
  StepSeconds(1.0);
  animalButton->Press();
  EXPECT_EQ(player->SoundIndex(), 1) << "ignored while the first play runs";
  // Brings the clock to 7.5 s, past the end of the first movement at 0.69 + 6 = 6.69 s.
  StepSeconds(6.5);
  ASSERT_TRUE(player->IsPlayedFirstTime());
  EXPECT_FALSE(player->IsPlayingAnimation());
  animalButton->Press();
  // The counter itself does not wrap, only the choice of clip does: with two sounds, 2 selects
  // entry 0.
  EXPECT_EQ(player->SoundIndex(), 2);
  EXPECT_TRUE(audio->IsPlaying());
  EXPECT_TRUE(player->IsPlayingAnimation());
}

TEST_F(AnimalPlayerTest, FirstTimePlayFlashesThenSoundsTheSecondClipAndMovesAtLeastSixSeconds) {
  auto* flash = &canvas->CreateChild("Flash").Add<engine::Image>();
  // The player's Def has no field for the flash; it is enough that a FrontCanvas exists before
  // Show().
  canvas->Add<FrontCanvas>(FrontCanvas::Def{flash});
  const auto first = Clip("beep_short"), second = Clip("beep_long");
  player->SetAnimal(Animal({first, second}), 1.f);
  Show();
  EXPECT_TRUE(flash->Object().ActiveFlag()) << "the flash starts at once";
  // These two steps bracket the 0.69 s wait: about 0.617 s here, 0.717 s after the next one.
  StepSeconds(0.6);
  EXPECT_EQ(player->SoundIndex(), 0);
  StepSeconds(0.1);
  EXPECT_EQ(audio->Clip(), second) << "the counter is raised before use";
  EXPECT_TRUE(player->IsPlayingAnimation());
  EXPECT_FALSE(image->Enabled());
  EXPECT_EQ(On(*Figure(), 0), "Hop") << "the skeleton's first animation";
  animButton->Press();  // the first-time play still runs: ignored
  soundButton->Press();
  EXPECT_EQ(player->AnimationIndex(), 0);
  EXPECT_EQ(player->SoundIndex(), 1);
  // Reaches about 6.62 s, just before the movement ends at 6.69 s; the 0.2 s that follow go past
  // it.
  StepSeconds(5.9);
  EXPECT_TRUE(player->IsPlayingAnimation()) << "1.0 s of sound, but at least 6 s of moving";
  StepSeconds(0.2);
  EXPECT_FALSE(player->IsPlayingAnimation());
  EXPECT_TRUE(player->IsPlayedFirstTime());
  EXPECT_EQ(player->AnimationIndex(), 1);
  // Rest pose as a skeletal figure; the still picture stays hidden.
  EXPECT_EQ(Figure()->Tracks()->ActiveTrackCount(), 0);
  EXPECT_TRUE(player->AnimationObject()->ActiveFlag());
  EXPECT_FALSE(image->Enabled());

  soundButton->Press();
  EXPECT_EQ(audio->Clip(), first) << "wraps to the first clip";
  soundButton->Press();
  EXPECT_EQ(player->SoundIndex(), 2) << "ignored while the clip plays";
  // Lets the short clip end, since the sound button is ignored while it plays. The next press
  // raises the counter to 3, which is entry 1 of two.
  StepSeconds(0.3);
  soundButton->Press();
  EXPECT_EQ(audio->Clip(), second);
  animButton->Press();
  Step();
  EXPECT_EQ(On(*Figure(), 0), "Sway");
  // Must neither restart the movement nor count: the one run that ends within 5.1 s takes the
  // counter from 1 to 2.
  animButton->Press();
  StepSeconds(5.1);
  EXPECT_EQ(player->AnimationIndex(), 2) << "the second press came during the animation";
}

TEST_F(AnimalPlayerTest, ALongSoundLengthensTheFirstAnimation) {
  // The lengths differ so that the clip in use can be told. The counter picks the second, so
  // movement lasts from 0.69 to 7.69 s; the first clip would stretch it to 8.19 s. The checks fall
  // at about 7.61 and 7.81 s.
  player->SetAnimal(Animal({engine::MakeSilentClip(7.5), engine::MakeSilentClip(7.0)}), 1.f);
  Show();
  StepSeconds(0.69 + 6.9);
  EXPECT_TRUE(player->IsPlayingAnimation());
  StepSeconds(0.2);
  EXPECT_FALSE(player->IsPlayingAnimation());
}

TEST_F(AnimalPlayerTest, DisablingSoonAfterEnablingStartsNothing) {
  player->SetAnimal(Animal({Clip("beep_short"), Clip("beep_long")}), 1.f);
  Show();
  StepSeconds(0.3);
  playerObject->SetActiveFlag(false);
  EXPECT_FALSE(hand->ActiveFlag());
  // Enabled and disabled with no frame between, so this second start must be cancelled as well as
  // the first.
  playerObject->SetActiveFlag(true);
  playerObject->SetActiveFlag(false);
  // Longer than the wait and the six seconds of movement together, so a start that survived would
  // show in the counters.
  StepSeconds(8.0);
  EXPECT_EQ(player->SoundIndex(), 0);
  EXPECT_EQ(player->AnimationIndex(), 0);
  EXPECT_FALSE(player->IsPlayedFirstTime());
  EXPECT_EQ(Voices(), 0);
}

TEST_F(AnimalPlayerTest, DisablingDuringTheAnimationKeepsItsTimerButNotTheButtons) {
  player->SetAnimal(Animal({Clip("beep_long")}), 1.f);
  Show();
  StepSeconds(2.0);
  playerObject->SetActiveFlag(false);
  // The 1 s sound ran from 0.69 to 1.69 s and is already over, so it is the cleared clip that
  // shows the effect of disabling.
  EXPECT_EQ(audio->Clip(), nullptr);
  EXPECT_EQ(Voices(), 0);
  // Reaches about 7 s, past the movement's end at 6.69 s, although the object has been inactive
  // since 2 s.
  StepSeconds(5.0);
  EXPECT_EQ(player->AnimationIndex(), 1) << "the animation ended on its own timer";
  EXPECT_EQ(Figure()->Tracks()->ActiveTrackCount(), 0);
  EXPECT_FALSE(player->IsPlayedFirstTime()) << "the first-time play never finished";
}

TEST_F(AnimalPlayerTest, ALeftOverTimerDoesNotStopTheNextAnimalsFirstAnimation) {
  player->SetAnimal(Animal({Clip("beep_short")}), 1.f);
  Show();
  StepSeconds(2.0);  // the first animal moves from 0.69 s to 6.69 s
  playerObject->SetActiveFlag(false);
  player->SetAnimal(Animal({Clip("beep_short")}), 1.f);
  Show();  // the next animal moves from about 2.7 s to 8.7 s
  // About 7 s in all: the first animal's timer ran out at 6.69 s, while the second's runs to about
  // 8.7 s. An old timer acting on the new figure would have emptied its tracks by now.
  StepSeconds(5.0);
  ASSERT_NE(Figure(), nullptr);
  EXPECT_GT(Figure()->Tracks()->ActiveTrackCount(), 0)
      << "still moving after the old timer ran out";
  EXPECT_TRUE(player->IsPlayingAnimation());
  StepSeconds(2.0);
  EXPECT_EQ(Figure()->Tracks()->ActiveTrackCount(), 0) << "its own timer ends it";
  EXPECT_TRUE(player->IsPlayedFirstTime());
}

TEST_F(AnimalPlayerTest, CountersContinueForTheNextAnimal) {
  player->SetAnimal(Animal({Clip("beep_short"), Clip("beep_half")}), 1.f);
  Show();
  StepSeconds(7.0);
  playerObject->SetActiveFlag(false);
  const auto a = Clip("beep_half"), b = Clip("beep_long"), c = Clip("beep_short");
  // The first animal left both counters at 1. Raised to 2, the sound counter picks the third of
  // three sounds, where a reset counter would pick `b`.
  player->SetAnimal(Animal({a, b, c}), 1.f);
  EXPECT_TRUE(image->Enabled());
  Show();
  StepSeconds(0.7);
  EXPECT_EQ(audio->Clip(), c) << "sound counter 2 of three sounds";
  EXPECT_EQ(On(*Figure(), 0), "Sway") << "animation counter 1 of the new skeleton";
}

TEST_F(AnimalPlayerTest, PlayAnimationForTwoSecondsThenRestPose) {
  player->SetAnimal(Animal({}), 1.f);
  // Show() is not called, so the movement and its timer run while the player's object is inactive.
  engine::AsyncOp<> op = player->PlayAnimation(2.f);
  engine::AsyncOp<> ignored = player->PlayAnimation(2.f);
  EXPECT_TRUE(ignored.IsDone()) << "one animation at a time";
  Step();
  EXPECT_FALSE(image->Enabled());
  StepSeconds(2.0);
  EXPECT_TRUE(op.IsDone());
  EXPECT_FALSE(image->Enabled());
  EXPECT_TRUE(player->AnimationObject()->ActiveFlag());
  EXPECT_EQ(Figure()->Tracks()->ActiveTrackCount(), 0);
  EXPECT_EQ(player->AnimationIndex(), 1);
}

TEST_F(AnimalPlayerTest, MissingSoundsOrFigureAreLoggedAndThePlayGoesOn) {
  player->SetAnimal(Animal({}, false), 1.f);
  // Zero seconds is the answer for an empty list, and the counters and later steps must cope with
  // it.
  EXPECT_FLOAT_EQ(player->PlaySound(), 0.f);
  EXPECT_TRUE(log_.Contains("has no sounds"));
  Show();
  StepSeconds(0.7);
  EXPECT_TRUE(log_.Contains("has no animation object"));
  EXPECT_TRUE(image->Enabled()) << "the still picture is back";
  Step();
  // The six-second minimum does not apply without a figure; with a sound of length 0 the play ends
  // a frame later. The animation counter still goes up.
  EXPECT_TRUE(player->IsPlayedFirstTime()) << "ends right after its sound";
  EXPECT_EQ(player->AnimationIndex(), 1);
  EXPECT_TRUE(log_.Lines(engine::LogLevel::Error).empty());

  // Built with an empty Def, so every pointer is null and no animal is set. The calls below must
  // get through on that alone.
  AnimalSoundAndAnimationPlayer& bare =
      canvas->CreateChild("Bare").Add<AnimalSoundAndAnimationPlayer>();
  EXPECT_FLOAT_EQ(bare.PlaySound(), 0.f);
  EXPECT_TRUE(log_.Contains("no animal is set"));
  bare.StopAnimation();
  StepSeconds(8.0);
}

}  // namespace
}  // namespace game
