// The ambient figures: random idles, play on enable, and the title's entrance over its loop.
#include "tests/game/characters/character_fixture.h"

#include "game/characters/character_random_animation_play.h"
#include "game/characters/skeleton_view_play_anim_on_enable.h"
#include "game/characters/title_animation_play.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// One figure with a skeleton view of the test cat. The components under test are added to the
// figure and get the view through their Def.
class AmbientTest : public CharacterTest {
 protected:
  AmbientTest() {
    figure = &canvas->CreateChild("Figure");
    view = &MakeView(*figure, "View", "test_cat");
  }
  engine::SceneObject* figure = nullptr;
  engine::SkeletonView* view = nullptr;
};

TEST_F(AmbientTest, RandomPlayRepeatsASingleAnimationWithOneFrameBetween) {
  figure->Add<CharacterRandomAnimationPlay>(
      CharacterRandomAnimationPlay::Def{view, {view->FindAnimation("Cheer_2")}});
  Step();
  engine::PlaybackHandle last = view->Tracks()->Current(0);
  ASSERT_EQ(last.AnimationName(), "Cheer_2");
  int plays = 0;
  // The animation lasts 0.6 s, which is 36 frames at 60 a second, plus one or two before the next
  // play. Five restarts fit into 190 frames; a sixth would need more than 216.
  for (int frame = 0; frame < 190; ++frame) {
    Step();
    // Each play has the same animation name, so a restart is recognised by its new handle. The old
    // handle still tells how far its play got.
    if (view->Tracks()->Current(0) != last) {
      EXPECT_GE(last.TimeOnTrack(), 0.6f);
      EXPECT_LE(last.TimeOnTrack(), 0.6f + 2.5f / 60) << "one frame after it ended";
      last = view->Tracks()->Current(0);
      ++plays;
    }
  }
  EXPECT_EQ(plays, 5);
  figure->SetActiveFlag(false);
  // Two seconds would be time for several more plays, so an unchanged handle shows that the
  // activation did not resume them.
  figure->SetActiveFlag(true);
  StepSeconds(2.0);
  EXPECT_EQ(view->Tracks()->Current(0), last) << "not restarted by a later activation";
}

TEST_F(AmbientTest, PlayOnEnableStartsAfreshOnEveryEnable) {
  auto& c = figure->Add<SkeletonViewPlayAnimOnEnable>(
      SkeletonViewPlayAnimOnEnable::Def{view, {view->FindAnimation("Cheer_1")}});
  Step();
  engine::PlaybackHandle first = view->Tracks()->Current(0);
  EXPECT_EQ(first.AnimationName(), "Cheer_1");
  StepSeconds(2.0);
  EXPECT_TRUE(first.IsPlaying()) << "holds the last pose";
  // Switching the component off and on is enough: the new play is there at time 0 without a frame
  // in between.
  c.SetEnabled(false);
  c.SetEnabled(true);
  EXPECT_NE(view->Tracks()->Current(0), first);
  EXPECT_FLOAT_EQ(view->Tracks()->Current(0).TimeOnTrack(), 0.f);
}

TEST_F(AmbientTest, EmptyListsDoNothing) {
  figure->Add<SkeletonViewPlayAnimOnEnable>(SkeletonViewPlayAnimOnEnable::Def{view, {}});
  figure->Add<CharacterRandomAnimationPlay>(CharacterRandomAnimationPlay::Def{view, {}});
  StepSeconds(1.0);
  // With nothing to choose from, neither component touches the tracks.
  EXPECT_EQ(view->Tracks()->ActiveTrackCount(), 0);
}

TEST_F(AmbientTest, TitleSoundsWithItsEntranceThenLoopsAlone) {
  figure->Add<TitleAnimationPlay>(TitleAnimationPlay::Def{
      view, view->FindAnimation("Cheer_1"), view->FindAnimation("Idle"), Clip("beep_half")});
  Step();
  // The loop runs on track 0 from the first frame, with the entrance on track 1 above it. When the
  // entrance ends, its track empties and the loop is already there.
  EXPECT_EQ(On(*view, 0), "Idle");
  EXPECT_EQ(On(*view, 1), "Cheer_1");
  EXPECT_EQ(Voices(), 1) << "the sound starts in the entrance's frame";
  StepSeconds(0.8);
  EXPECT_EQ(On(*view, 1), "");
  EXPECT_EQ(On(*view, 0), "Idle");
  StepSeconds(0.5);
  // About 1.3 s after the start the sound has ended, and the continuing loop has not started it
  // again.
  EXPECT_EQ(Voices(), 0);
}

}  // namespace
}  // namespace game
