// The curtain: one per process, the open-time counter, the backwards close and the component
// that closes it when a scene entered behind it starts.
#include "game/app/loading_canvas.h"

#include "tests/common/engine_fixture.h"

#include "engine/core/scene_object.h"
#include "engine/core/sprite.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/skeleton/skeleton_view.h"
#include "engine/store/resource_store.h"
#include "engine/ui/canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using game::CloseLoadingCanvasOnStart;
using game::LoadingCanvas;

class LoadingCanvasTest : public testing_support::EngineTest {
 protected:
  LoadingCanvasTest() {
    engine_.Provide(std::make_shared<engine::ResourceStore>(PUZZLEZOO_TEST_DATA_DIR));
  }

  /// A curtain in `scene` whose figure opens with the test dog's one-second "Idle_1" (or with
  /// `open` when given).
  LoadingCanvas& MakeCurtain(engine::Scene& scene, engine::AnimationRef open = {},
                             bool withAnimation = true) {
    engine::SceneObject& root = scene.CreateObject("LoadingCanvas");
    root.Add<engine::Canvas>();
    engine::SceneObject& view = root.CreateChild("View");
    auto& figure = view.CreateChild("Figure").Add<engine::SkeletonView>();
    figure.LoadSkeleton("skeleton/test_dog.json");
    view.SetActiveFlag(false);
    if (withAnimation && open.Empty()) open = figure.FindAnimation("Idle_1");
    figure_ = &figure;
    return root.Add<LoadingCanvas>(LoadingCanvas::Def{&view, {&figure}, open});
  }
  float TrackTime() { return figure_->Tracks()->Current(0).TimeOnTrack(); }
  // Every picture the curtain's figure shows, gathered from the figure itself.
  std::vector<std::shared_ptr<const engine::Texture>> FigurePictures() const {
    std::vector<std::shared_ptr<const engine::Texture>> pictures;
    for (const auto& layer : figure_->Data()->layers)
      for (const auto& shown : layer.pictures)
        if (shown.sprite) pictures.push_back(shown.sprite->texture);
    return pictures;
  }

  // Follows the newest curtain made, so TrackTime reads that curtain's figure and not the one of
  // an earlier curtain.
  engine::SkeletonView* figure_ = nullptr;
};

TEST_F(LoadingCanvasTest, TheFirstCurtainStaysAcrossLoadsAndLaterOnesRemoveThemselves) {
  LoadingCanvas& first = MakeCurtain(CurrentScene());
  EXPECT_EQ(LoadingCanvas::Instance(), &first);
  // The second curtain is built while the first is still alive, which is the case where the
  // newcomer has to give way.
  LoadScene("Next", [this](engine::Scene& s) { MakeCurtain(s); });
  Step();
  EXPECT_EQ(LoadingCanvas::Instance(), &first);
  EXPECT_TRUE(first.Alive());
  EXPECT_EQ(engine_.Scenes().FindComponents<LoadingCanvas>(true).size(), 1u)
      << "the newcomer destroyed its own object";
}

TEST_F(LoadingCanvasTest, TheCounterReachesTheMinimumOpenTimeAndKeepsItAfterClose) {
  LoadingCanvas& curtain = MakeCurtain(CurrentScene());
  curtain.Open();
  curtain.PlayOpenAnim();
  EXPECT_TRUE(curtain.IsOpen());
  EXPECT_FALSE(curtain.OpenAnimWaitDone());
  // The minimum open time is 2 s: 1.9 s falls just short of it, and the further 0.15 s brings the
  // counter to about 2.05 s.
  StepSeconds(1.9);
  EXPECT_FALSE(curtain.OpenAnimWaitDone());
  StepSeconds(0.15);
  EXPECT_TRUE(curtain.OpenAnimWaitDone());
  curtain.Close();
  EXPECT_FALSE(curtain.OnScreen());
  StepSeconds(1.0);
  EXPECT_TRUE(curtain.OpenAnimWaitDone()) << "closing does not reset the counter";
  // A new opening starts the count from zero, so the wait is unfinished again although it had been
  // done a moment before.
  curtain.PlayOpenAnim();
  EXPECT_FALSE(curtain.OpenAnimWaitDone());
}

TEST_F(LoadingCanvasTest, ClosingEarlyStopsTheCounterWhereItStands) {
  LoadingCanvas& curtain = MakeCurtain(CurrentScene());
  curtain.Open();
  curtain.PlayOpenAnim();
  StepSeconds(1.0);
  curtain.PlayCloseAnim();
  const float stopped = curtain.TimeSinceLastOpen();
  // The counter stood at about 1 s. Had it gone on during these 3 s it would read about 4 s and
  // the wait would wrongly count as done.
  StepSeconds(3.0);
  EXPECT_FLOAT_EQ(curtain.TimeSinceLastOpen(), stopped);
  EXPECT_FALSE(curtain.OpenAnimWaitDone());
}

TEST_F(LoadingCanvasTest, PausedGameTimeStopsTheCounter) {
  LoadingCanvas& curtain = MakeCurtain(CurrentScene());
  curtain.Open();
  curtain.PlayOpenAnim();
  // The counter adds up scaled game time, so at scale 0 five seconds of frames add nothing to it.
  engine_.GetTime().SetTimeScale(0.0);
  StepSeconds(5.0);
  EXPECT_FALSE(curtain.OpenAnimWaitDone());
  engine_.GetTime().SetTimeScale(1.0);
}

TEST_F(LoadingCanvasTest, TheCloseRunsTheOpeningBackwardsInStepWithGameTime) {
  LoadingCanvas& curtain = MakeCurtain(CurrentScene());
  curtain.Open();
  curtain.PlayOpenAnim();
  // Long enough for both the 2 s minimum and the one-second animation, so the forward playback is
  // over before the close begins.
  StepSeconds(2.1);
  curtain.PlayCloseAnim();
  EXPECT_FLOAT_EQ(TrackTime(), 1.0f) << "the first pose is the animation's end";
  StepSeconds(0.5);
  // Half a second backwards from 1.0 gives about 0.5; the tolerance of 0.05 leaves room for whole
  // frames.
  EXPECT_NEAR(TrackTime(), 0.5f, 0.05f);
  // This makes 1.1 s in all, more than the animation's length, so the track must come to rest just
  // above zero instead of passing it or starting over.
  StepSeconds(0.6);
  EXPECT_GT(TrackTime(), 0.f);
  EXPECT_LT(TrackTime(), 0.05f) << "it ends close to the first frame";
  EXPECT_TRUE(curtain.IsOpen()) << "hiding is the caller's";
}

TEST_F(LoadingCanvasTest, WithoutAnOpenAnimationTheTracksAreClearedAndNothingPlays) {
  LoadingCanvas& curtain = MakeCurtain(CurrentScene(), {}, false);
  // Gives track 0 something to lose. Without it the track would be empty from the start and the
  // next check would prove nothing.
  figure_->PlayAnimation(0, "Wait", true);
  curtain.Open();
  curtain.PlayOpenAnim();
  EXPECT_FALSE(figure_->Tracks()->Current(0).Valid());
  curtain.PlayCloseAnim();
  EXPECT_FALSE(figure_->Tracks()->Current(0).Valid());
}

// A switch behind the curtain prepares the next scene as the curtain opens (its pictures decode
// meanwhile), once, and builds it after the minimum open time; a scene without a preparer is
// entered the same way.
// A switch that has become likely (a panel that starts one is open) has the curtain's pictures
// decoded ahead; closing the panel lets them go, unless the switch began (the curtain is on
// screen and draws them).
TEST_F(LoadingCanvasTest, ItsPicturesAreDecodedAheadWhileASwitchIsLikelyAndLetGoWithout) {
#ifdef PZ_SINGLE_THREADED
  GTEST_SKIP() << "the browser build has no background worker";
#endif
  LoadingCanvas& curtain = MakeCurtain(CurrentScene());
  const std::vector<std::shared_ptr<const engine::Texture>> pictures = FigurePictures();
  ASSERT_FALSE(pictures.empty());
  auto decoded = [&pictures] {
    return std::all_of(pictures.begin(), pictures.end(),
                       [](const auto& t) { return t->HasPixels(); });
  };
  auto none = [&pictures] {
    return std::none_of(pictures.begin(), pictures.end(),
                        [](const auto& t) { return t->HasPixels(); });
  };
  auto waitFor = [](const auto& done) {
    for (int i = 0; i < 500 && !done(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
  };
  engine::Texture::SetDecodeAhead(true);
  curtain.PrepareAhead();
  EXPECT_TRUE(waitFor(decoded));
  curtain.LetGoAhead();
  EXPECT_TRUE(none());
  curtain.PrepareAhead();
  EXPECT_TRUE(waitFor(decoded));
  curtain.Open();  // the switch began
  curtain.LetGoAhead();
  engine::Texture::SetDecodeAhead(false);
  EXPECT_TRUE(decoded());
}

// While the curtain is on screen its pictures keep their pixels through a renderer's drops (each
// new size of a sliding drape is copied from them, not decoded again); closed, they are let go.
TEST_F(LoadingCanvasTest, ItsPicturesKeepTheirPixelsWhileItIsOnScreen) {
  LoadingCanvas& curtain = MakeCurtain(CurrentScene());
  const std::vector<std::shared_ptr<const engine::Texture>> pictures = FigurePictures();
  ASSERT_FALSE(pictures.empty());
  curtain.Open();
  for (const auto& t : pictures) {
    ASSERT_FALSE(t->Pixels().empty()) << t->name;
    t->DropPixels();
    EXPECT_TRUE(t->HasPixels()) << t->name;
  }
  curtain.Close();
  for (const auto& t : pictures) EXPECT_FALSE(t->HasPixels()) << t->name;
}

TEST_F(LoadingCanvasTest, ASwitchBehindTheCurtainPreparesTheNextSceneAsTheCurtainOpens) {
  LoadingCanvas& curtain = MakeCurtain(CurrentScene());
  int prepared = 0;
  bool built = false;
  engine_.Scenes().Register(
      "Next", [&built](engine::Scene&) { built = true; }, [&prepared] { ++prepared; });
  engine::AsyncOp<> enter = game::EnterSceneBehindCurtain("Next", false);
  EXPECT_EQ(prepared, 1);
  EXPECT_TRUE(curtain.IsOpen());
  StepSeconds(1.9);
  EXPECT_FALSE(built);
  StepSeconds(0.2);
  EXPECT_TRUE(built);
  EXPECT_EQ(prepared, 1) << "not prepared again when built";

  engine_.Scenes().Register("Plain", [](engine::Scene&) {});
  engine::AsyncOp<> plain = game::EnterSceneBehindCurtain("Plain", false);
  StepSeconds(2.1);
  EXPECT_EQ(engine_.Scenes().ActiveSceneName(), "Plain");
}

// Adds a second scene whose one object closes the curtain on start. The curtain is made in the
// scene before it and reaches the new one only because it survives loads.
class CloseOnStartTest : public LoadingCanvasTest {
 protected:
  void EnterNextScene() {
    LoadScene("Next",
              [](engine::Scene& s) { s.CreateObject("Close").Add<CloseLoadingCanvasOnStart>(); });
  }
};

TEST_F(CloseOnStartTest, AfterASwitchTheCurtainClosesAtOnceAndHidesTwoSecondsLater) {
  LoadingCanvas& curtain = MakeCurtain(CurrentScene());
  curtain.Open();
  curtain.PlayOpenAnim();
  StepSeconds(2.05);
  EnterNextScene();
  // A few frames let the load happen, the closing component start and the track move back from its
  // end at 1.0.
  Step(3);
  EXPECT_LT(TrackTime(), 1.0f) << "the backwards playback has begun";
  // Hiding follows 2 s after the close began: the frames above plus 1.9 s stay under that, and
  // another 0.2 s goes past it.
  StepSeconds(1.9);
  EXPECT_TRUE(curtain.IsOpen());
  StepSeconds(0.2);
  EXPECT_FALSE(curtain.IsOpen());
}

TEST_F(CloseOnStartTest, AnEarlyStartWaitsUntilTheCurtainHasBeenOpenLongEnough) {
  LoadingCanvas& curtain = MakeCurtain(CurrentScene());
  curtain.Open();
  curtain.PlayOpenAnim();
  StepSeconds(0.5);
  EnterNextScene();
  StepSeconds(1.0);
  // About 1.5 s have been played. Track time keeps counting beyond the one-second animation, so a
  // value above 1.4 means that the reversal has not begun.
  EXPECT_GT(TrackTime(), 1.4f) << "still playing forward";
  // The counter stood at about 1.5 s, so it reaches 2 s some 0.5 s into this stretch. Hiding comes
  // 2 s later, at about 2.5 s of the 2.7 s.
  StepSeconds(2.7);
  EXPECT_FALSE(curtain.IsOpen()) << "closed 2 s after the counter reached 2 s";
}

TEST_F(CloseOnStartTest, ALongOpeningIsHiddenWhileItStillPlaysBackwards) {
  // With a length of 3 s, the backwards playback starts at 3.0 and still has about 0.9 s to go
  // after 2.1 s, while the delay before hiding stays at 2 s.
  LoadingCanvas& curtain = MakeCurtain(CurrentScene(), engine::AnimationRef("Idle_1", 3.0f));
  curtain.Open();
  curtain.PlayOpenAnim();
  StepSeconds(2.05);
  EnterNextScene();
  StepSeconds(2.1);
  EXPECT_FALSE(curtain.IsOpen());
  EXPECT_GT(TrackTime(), 0.5f) << "the playback goes on unseen";
}

TEST_F(CloseOnStartTest, ACurtainThatIsNotOpenOrMissingIsLeftAlone) {
  EnterNextScene();
  StepSeconds(5.0);  // no curtain at all: nothing to do, nothing breaks
  // The second half covers a curtain that exists but has not been opened when the closing
  // component starts.
  LoadingCanvas& curtain = MakeCurtain(CurrentScene());
  EnterNextScene();
  StepSeconds(1.0);
  curtain.Open();  // opened after the scene started: this scene's closer has already ended
  StepSeconds(5.0);
  EXPECT_TRUE(curtain.IsOpen());
}

}  // namespace
