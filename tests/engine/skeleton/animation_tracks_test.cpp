// Tracks: override, emptying, looping, completion, end times and frozen playback.
#include "engine/skeleton/animation_tracks.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Two bones; "turn" rotates a, "lift" translates a and rotates b, "blink" hides the layer.
SkeletonDataPtr Data() {
  return SkeletonData::Parse(std::string(R"({
    "bones": [{"name": "a"}, {"name": "b", "parent": "a", "x": 10}],
    "layers": [{"name": "s", "bone": "b", "picture": "p", "pictures": {"p": {"sprite": "p.png"}}}],
    "animations": [
      {"name": "turn", "length": 1,
       "bones": {"a": {"turn": [{"time": 0, "value": 0}, {"time": 1, "value": 100}]}}},
      {"name": "lift", "length": 0.5,
       "bones": {"a": {"move": [{"time": 0, "x": 0, "y": 0}, {"time": 0.5, "x": 0, "y": 50}]},
                 "b": {"turn": [{"time": 0, "value": 20}]}}},
      {"name": "tilt", "length": 2,
       "bones": {"a": {"turn": [{"time": 0, "value": -30}]}}},
      {"name": "blink", "length": 0.2, "layers": {"s": {"picture": [{"time": 0, "name": null}]}}}
    ]})"),
                             nullptr);
}

class AnimationTracksTest : public ::testing::Test {
 protected:
  // Update only moves the clocks; Apply writes the pose they lead to into the skeleton. Advancing
  // by 0 therefore poses again at the same times, which shows the effect of a cleared track.
  void Advance(float seconds) {
    state.Update(seconds);
    state.Apply(skeleton);
  }
  float RotA() const { return skeleton.Bones()[0].rotation; }
  float RotB() const { return skeleton.Bones()[1].rotation; }
  float LiftA() const { return skeleton.Bones()[0].y; }

  // Must stay the first member: members are initialised in this order and both others are built
  // from it. They also have to share this one object, because Apply rejects a skeleton made from
  // other data.
  SkeletonDataPtr data = Data();
  Skeleton skeleton{data};
  AnimationTracks state{data};
};

TEST_F(AnimationTracksTest, HigherTrackOverridesOnlyWhatItAnimates) {
  state.Play(0, "turn", true);
  state.Play(1, "lift", true);
  state.Play(2, "tilt", true);
  Advance(0.25f);
  // At 0.25 s "turn" alone would give 25 degrees and "lift" is halfway to its height of 50. Each
  // property takes the highest track that animates it, so "tilt" hides only the rotation.
  EXPECT_FLOAT_EQ(RotA(), -30.f) << "track 2 wins the rotation of a";
  EXPECT_FLOAT_EQ(LiftA(), 25.f) << "track 1 still moves a";
  EXPECT_FLOAT_EQ(RotB(), 20.f);
  state.ClearTrack(2);
  Advance(0.f);
  EXPECT_FLOAT_EQ(RotA(), 25.f) << "the lower track shows again";
  state.ClearTracks();
  Advance(0.1f);
  // With no track left, Apply puts the bones back to their rest pose and does not leave the last
  // animated one.
  EXPECT_FLOAT_EQ(RotA(), 0.f);
  EXPECT_FLOAT_EQ(LiftA(), 0.f);
  EXPECT_EQ(skeleton.Layers()[0].picture, 0);
  EXPECT_EQ(state.ActiveTrackCount(), 0);
}

TEST_F(AnimationTracksTest, EndTimeEmptiesTheTrackAfterOnePlay) {
  state.Play(0, "turn", true);
  PlaybackHandle once = state.Play(2, "tilt", false);
  // The end time equals the 2 s length, so the entry leaves its track as soon as it has played
  // once. The handle can still be asked about it afterwards.
  once.SetEndTime(once.AnimationDuration());
  Advance(1.9f);
  EXPECT_FLOAT_EQ(RotA(), -30.f);
  EXPECT_FALSE(once.IsComplete());
  Advance(0.1f);
  EXPECT_TRUE(once.IsComplete());
  EXPECT_FALSE(once.IsPlaying());
  EXPECT_FALSE(state.Current(2));
  EXPECT_NEAR(RotA(), 0.f, 1e-3f) << "turn has looped to its start (2.0 s = 2 rounds)";
}

TEST_F(AnimationTracksTest, NonLoopingHoldsItsLastPoseAndCompletes) {
  PlaybackHandle h = state.Play(0, "turn", false);
  Advance(0.6f);
  EXPECT_FALSE(h.IsComplete());
  Advance(0.6f);
  EXPECT_TRUE(h.IsComplete());
  EXPECT_TRUE(h.IsPlaying()) << "no end time: it stays on its track";
  // After 1.2 s the 1 s animation holds its final key, and its animation time stops at 1.
  EXPECT_FLOAT_EQ(RotA(), 100.f);
  EXPECT_FLOAT_EQ(h.AnimationTime(), 1.f);
}

TEST_F(AnimationTracksTest, LoopingFoldsTheTimeAndCompletesAfterOneRound) {
  PlaybackHandle h = state.Play(0, "turn", true);
  Advance(0.75f);
  EXPECT_FALSE(h.IsComplete());
  Advance(0.5f);
  EXPECT_TRUE(h.IsComplete());
  // 1.25 s on the track folds to 0.25 s within the animation, which is 25 degrees. The time on the
  // track itself is not folded, and completion refers to the first full round only.
  EXPECT_NEAR(RotA(), 25.f, 1e-3f);
  EXPECT_NEAR(h.LastSampledTime(), 0.25f, 1e-5f);
  EXPECT_FLOAT_EQ(h.TimeOnTrack(), 1.25f);
}

TEST_F(AnimationTracksTest, ReplacingAnEntryEndsTheOldOneWithoutCompleting) {
  PlaybackHandle first = state.Play(2, "tilt", false);
  Advance(0.5f);
  PlaybackHandle second = state.Play(2, "turn", false);
  EXPECT_FALSE(first.IsPlaying());
  EXPECT_FALSE(first.IsComplete());
  EXPECT_EQ(state.Current(2), second);
  EXPECT_FLOAT_EQ(second.TimeOnTrack(), 0.f) << "starts from the beginning";
  // Long enough to carry "tilt" past its 2 s length if the replaced entry were still running.
  Advance(5.f);
  EXPECT_FALSE(first.IsComplete()) << "a replaced entry no longer advances";
}

TEST_F(AnimationTracksTest, TimeScalesAndAFrozenEntryPosedByHand) {
  PlaybackHandle h = state.Play(0, "turn", false);
  h.SetTimeScale(0.5f);
  Advance(1.f);
  // One second at entry scale 0.5 is 0.5 s of animation. The track set's scale of 2 then
  // multiplies with it: 0.25 * 2 * 0.5 adds another 0.25 s, hence 75 degrees.
  EXPECT_FLOAT_EQ(RotA(), 50.f);
  state.SetTimeScale(2.f);
  Advance(0.25f);
  EXPECT_FLOAT_EQ(RotA(), 75.f);
  // Playing backwards: frozen clock, track time set from outside, applied at once.
  h.SetTimeScale(0.f);
  h.SetLastSampledTime(0.f);
  for (float remaining : {0.9f, 0.4f, 0.1f}) {
    h.SetTimeOnTrack(remaining);
    // Applied without an Update, so the pose comes straight from the time just set: 0.9 s gives 90
    // degrees.
    state.Apply(skeleton);
    EXPECT_NEAR(RotA(), remaining * 100.f, 1e-3f);
    state.Update(1.f);
    EXPECT_FLOAT_EQ(h.TimeOnTrack(), remaining) << "time scale 0 keeps it still";
  }
}

TEST_F(AnimationTracksTest, UnknownNamesAndBadTracksChangeNothing) {
  PlaybackHandle h = state.Play(0, "turn", true);
  // A refused Play returns an empty handle and leaves the entry already on the track running.
  EXPECT_FALSE(state.Play(0, "nope", true));
  EXPECT_FALSE(state.Play(-1, "turn", true));
  EXPECT_EQ(state.Current(0), h);
  EXPECT_FALSE(state.Current(7));
  state.ClearTrack(7);
  state.ClearTrack(-3);
  PlaybackHandle empty;
  EXPECT_TRUE(empty.IsComplete()) << "an empty handle has nothing left to play";
  // Setters on an empty handle are ignored and time queries give 0, so callers need not check the
  // result of Play first.
  empty.SetEndTime(1.f);
  EXPECT_FLOAT_EQ(empty.TimeOnTrack(), 0.f);
}

TEST_F(AnimationTracksTest, LayerTimelinesOverrideToo) {
  state.Play(3, "blink", false).SetEndTime(0.2f);
  Advance(0.1f);
  // The key with a null name hides the layer, which reads as picture -1.
  EXPECT_EQ(skeleton.Layers()[0].picture, -1);
  // The two steps add up to the end time of 0.2 s, which empties the track.
  Advance(0.1f);
  EXPECT_EQ(skeleton.Layers()[0].picture, 0) << "rest picture once the track emptied";
}

TEST_F(AnimationTracksTest, ApplyRefusesASkeletonOfOtherData) {
  // Parsed from the same text but a separate object: what counts is sharing the same data, not
  // having equal contents.
  Skeleton other(Data());
  EXPECT_THROW(state.Apply(other), std::invalid_argument);
}

}  // namespace
}  // namespace engine
