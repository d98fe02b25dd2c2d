// SkeletonView in a canvas: placement at the pivot, draw order, advancing with game time.
#include "engine/skeleton/skeleton_view.h"

#include "tests/common/engine_fixture.h"

#include "engine/core/scene_changes.h"
#include "engine/core/scene_object.h"
#include "engine/store/resource_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_tree.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Each test starts with a canvas that holds one object with a loaded skeleton, sized to its
// picture. Tests move time on with Step() and read the result either from a fresh draw list or
// from the handle that a play call returned.
class SkeletonViewTest : public testing_support::EngineTest {
 protected:
  SkeletonViewTest() {
    engine_.Provide(std::make_shared<ResourceStore>(PUZZLEZOO_TEST_DATA_DIR));
    SceneObject& root = CurrentScene().CreateObject("Canvas");
    root.Add<Canvas>();
    figure = &root.CreateChild("Dog");
    view = &figure->Add<SkeletonView>();
    view->LoadSkeleton("skeleton/test_dog.json");
    view->SizeToPicture();
    figure->GetTransform().SetAnchoredPosition({100, -40});
  }

  // Centre of the quad drawn for `layer` in this frame's draw list.
  std::optional<Vec2> QuadCentre(const std::string& layer) {
    // The draw list has no layer names, so the quad is found by counting. A layer without a
    // visible picture gets no quad and must not raise `drawn`, or every later layer would be
    // matched to the wrong quad. The result is empty when the named layer shows nothing or does
    // not exist.
    DrawList list = BuildDrawList(engine_);
    const SkeletonData& d = *view->Data();
    int drawn = 0;
    for (std::size_t i = 0; i < d.layers.size(); ++i) {
      if (!view->Skeleton()->VisiblePicture(static_cast<int>(i))) continue;
      if (d.layers[i].name == layer) {
        const DrawQuad& q = list.quads.at(static_cast<std::size_t>(drawn));
        // Corners 0 and 2 lie opposite each other, so their mean is the centre even when the quad
        // is rotated.
        return (q.corners[0] + q.corners[2]) * 0.5f;
      }
      ++drawn;
    }
    return std::nullopt;
  }

  SceneObject* figure = nullptr;
  SkeletonView* view = nullptr;
};

// A still screen is told from a moving one by the changes noted: a view that plays an animation
// notes one every frame, one that plays nothing notes none.
TEST_F(SkeletonViewTest, NotesAChangeEveryFrameWhileAnAnimationPlaysAndNoneWhenIdle) {
  // One frame runs before the count is taken, so that changes left over from building the scene
  // are not mistaken for changes of an idle view.
  Step();
  std::uint64_t count = SceneChanges::Count();
  Step(3);
  EXPECT_EQ(SceneChanges::Count(), count) << "nothing plays";
  PlaybackHandle walk = view->PlayAnimation(0, "Walk", true);
  // No frame has run since the call, so starting the animation must note a change by itself.
  EXPECT_NE(SceneChanges::Count(), count);
  for (int frame = 0; frame < 3; ++frame) {
    // The count is taken again in every round; compared with a single early count, one change
    // would satisfy all three frames.
    count = SceneChanges::Count();
    Step();
    EXPECT_NE(SceneChanges::Count(), count) << "frame " << frame;
  }
  count = SceneChanges::Count();
  walk.SetTimeOnTrack(0.2f);
  EXPECT_NE(SceneChanges::Count(), count) << "a jump along the track";
  count = SceneChanges::Count();
  view->ClearTracks();
  EXPECT_NE(SceneChanges::Count(), count);
  count = SceneChanges::Count();
  Step(3);
  EXPECT_EQ(SceneChanges::Count(), count) << "back in the rest pose, still";
}

TEST_F(SkeletonViewTest, DrawsTheRestPoseAroundThePivotInLayerOrder) {
  ASSERT_TRUE(view->HasSkeleton());
  EXPECT_EQ(figure->GetTransform().Size(), (Vec2{300, 260}));
  DrawList list = BuildDrawList(engine_);
  ASSERT_EQ(list.quads.size(), 6u) << "the hands layer has no rest picture";
  const Vec2 origin = figure->GetTransform().Position();
  // The constructor's offset of (100, -40) ends at (1060, 500), so an offset of zero would lie at
  // (960, 540).
  EXPECT_EQ(origin, (Vec2{1060, 500}));
  // Layers draw back to front: the tail first, the ear last.
  const DrawQuad& tail = list.quads.front();
  EXPECT_EQ(tail.uv.Size(), (Vec2{60, 18}));
  const DrawQuad& body = list.quads[3];
  EXPECT_EQ(body.uv.Size(), (Vec2{150, 90}));
  EXPECT_EQ((body.corners[0] + body.corners[2]) * 0.5f, (origin + Vec2{0, 95}));
  // The quad is as wide as its 150-pixel cut-out in the texture, so the picture is drawn unscaled.
  EXPECT_FLOAT_EQ(body.corners[2].x - body.corners[0].x, 150.f);
  EXPECT_FALSE(list.keepAlive.empty());
}

TEST_F(SkeletonViewTest, AdvancesWithGameTimeOnlyWhileShown) {
  PlaybackHandle walk = view->PlayAnimation(0, "Walk", true);
  Step(6);
  // Six frames make 0.1 s, so a step is 1/60 s.
  EXPECT_NEAR(walk.TimeOnTrack(), 0.1f, 1e-4f);
  figure->SetActiveFlag(false);
  Step(30);
  EXPECT_NEAR(walk.TimeOnTrack(), 0.1f, 1e-4f) << "a hidden view does not advance";
  figure->SetActiveFlag(true);
  engine_.GetTime().SetTimeScale(0.0);
  Step(30);
  EXPECT_NEAR(walk.TimeOnTrack(), 0.1f, 1e-4f) << "paused game time";
  engine_.GetTime().SetTimeScale(1.0);
  view->SetTimeScale(2.f);
  Step(3);
  // Three frames at double speed add 3 * 2/60 = 0.1 s to the 0.1 s reached before; the 60 frames
  // spent hidden or paused added nothing.
  EXPECT_NEAR(walk.TimeOnTrack(), 0.2f, 1e-4f);
}

TEST_F(SkeletonViewTest, PlayShowsInTheSameFramesPicture) {
  const Vec2 before = *QuadCentre("body");
  view->PlayOnce(2, view->FindAnimation("Correct_1"));
  Step(18);  // 0.3 s: the top of the jump
  EXPECT_NEAR(QuadCentre("body")->y - before.y, 40.f, 0.5f);
  // Played after this frame's update, cleared before the draw: the picture follows at once.
  view->PlayAnimation(3, "Clap", true);
  // No Step() lies between the call and this draw list. The hands layer has no rest picture, so a
  // quad for it can only come from the new animation.
  EXPECT_TRUE(QuadCentre("hands"));
  view->ClearTracks();
  EXPECT_FALSE(QuadCentre("hands"));
  // Clearing also ends the jump on track 2, and the body returns exactly to its first place, not
  // just near it.
  EXPECT_EQ(*QuadCentre("body"), before);
}

TEST_F(SkeletonViewTest, TintMultipliesTheLayerColour) {
  view->SetColor({0.5f, 1.f, 1.f, 0.5f});
  view->PlayAnimation(0, "Wrong_2", false);
  Step(21);  // 0.35 s: the head is at its reddest
  DrawList list = BuildDrawList(engine_);
  const DrawQuad& head = list.quads[4];
  // The expected tint is the view's colour times the layer's: red 0.5 * 1, green 1 * 128/255,
  // alpha 0.5 * 1.
  EXPECT_NEAR(head.tint.r, 0.5f, 1e-3f);
  EXPECT_NEAR(head.tint.g, 128.f / 255.f, 1e-3f);
  EXPECT_NEAR(head.tint.a, 0.5f, 1e-3f);
}

TEST_F(SkeletonViewTest, OnceEntriesEmptyTheirTrackAndRestPoseResets) {
  PlaybackHandle idle = view->PlayAnimation(0, "Idle_2", false);
  PlaybackHandle once = view->PlayOnce(2, view->FindAnimation("Wrong_1"));
  EXPECT_FLOAT_EQ(once.EndTime(), 0.5f);
  // 31 frames are about 0.517 s, just past the 0.5 s end of the entry played once.
  Step(31);
  // The two ways of playing differ at the end: PlayOnce gives its track up, while an entry from
  // PlayAnimation without looping is complete yet stays on its track.
  EXPECT_FALSE(once.IsPlaying());
  EXPECT_TRUE(idle.IsComplete());
  EXPECT_TRUE(idle.IsPlaying()) << "holds its last pose";
  view->ResetToRestPose();
  view->ClearTracks();
  Step();
  EXPECT_EQ(view->Tracks()->ActiveTrackCount(), 0);
  EXPECT_FLOAT_EQ(view->Skeleton()->Bones()[4].rotation, 20.f) << "tail back at its rest";
}

TEST_F(SkeletonViewTest, MissingAnimationsAndSkeletonsPlayNothing) {
  EXPECT_FALSE(view->PlayAnimation(0, "Dance", true));
  EXPECT_FALSE(view->PlayAnimation(1, "Dance", true));
  // The name was asked for on two different tracks, so the single warning belongs to the name, not
  // to the track.
  EXPECT_EQ(log_.Count("no animation 'Dance'"), 1) << "warned once per name";
  EXPECT_FALSE(view->PlayAnimation(0, AnimationRef(), true));
  EXPECT_EQ(log_.Lines(LogLevel::Warning).size(), 1u) << "an empty reference is not a mistake";
  EXPECT_EQ(view->Animations().size(), 10u);
  EXPECT_EQ(view->FindAnimation("Walk"), AnimationRef("Walk", 0.5f));
  EXPECT_TRUE(view->FindAnimation("Dance").Empty());

  view->LoadSkeleton("skeleton/missing.json");
  // A failed load also drops the skeleton that was there before. The calls below must then do
  // nothing without failing, and the view draws no quads.
  EXPECT_FALSE(view->HasSkeleton());
  EXPECT_FALSE(view->PlayAnimation(0, "Walk", true));
  view->ClearTracks();
  view->ResetToRestPose();
  view->ApplyNow();
  Step();
  EXPECT_TRUE(BuildDrawList(engine_).quads.empty());
  EXPECT_TRUE(view->Animations().empty());
}

}  // namespace
}  // namespace engine
