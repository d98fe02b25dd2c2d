// SkeletonView: a UI element that draws a posed skeleton in its canvas and plays animations on
// numbered tracks. The skeleton's origin sits at the rectangle's pivot; one skeleton pixel is one
// reference pixel (times the object's scale). The view advances its animations by the game delta
// in Update, so a view whose object is hidden (or that is disabled) stands still.
#pragma once

#include "engine/skeleton/animation_ref.h"
#include "engine/skeleton/animation_tracks.h"
#include "engine/skeleton/playback_handle.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/ui/drawable.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

class SkeletonView : public Drawable {
 public:
  /// Shows `data` in its rest pose with no animation playing; null shows nothing.
  void SetSkeleton(SkeletonDataPtr data);
  /// Loads the skeleton at `path` from the engine's resource store (null when it fails).
  void LoadSkeleton(const std::string& path);
  const SkeletonDataPtr& Data() const { return data_; }
  bool HasSkeleton() const { return data_ != nullptr; }
  /// The skeleton posed as the tracks are now, or null without data. Posing happens here or when
  /// the view is drawn, not in every update: a view nobody draws or reads (headless) costs only
  /// its tracks' clock. Pose it through the tracks: a change made to it directly is not noted in
  /// SceneChanges, so a still window would not show it.
  engine::Skeleton* Skeleton() const {
    PoseIfChanged();
    return skeleton_.get();
  }
  /// The tracks, or null without data.
  engine::AnimationTracks* Tracks() const { return tracks_.get(); }

  /// Plays `animationName` on `track` from its start. Without data, or for a name the skeleton
  /// does not have, nothing changes, a warning is logged (once per name) and the handle is empty.
  PlaybackHandle PlayAnimation(int track, const std::string& animationName, bool loop);
  /// Same for a reference; an empty reference plays nothing and logs nothing.
  PlaybackHandle PlayAnimation(int track, const AnimationRef& animation, bool loop);
  /// Plays once: not looping, with its end time at the animation's duration, so the track
  /// empties after one play and the lower tracks show again.
  PlaybackHandle PlayOnce(int track, const AnimationRef& animation);
  void ClearTrack(int track);
  void ClearTracks();
  /// Puts the skeleton in its rest pose now (the tracks pose it again at the next update).
  void ResetToRestPose();
  /// Applies the tracks to the skeleton now, without advancing them.
  void ApplyNow();

  /// The skeleton's animations in the order of its file; empty without data.
  const std::vector<Animation>& Animations() const;
  /// A reference to one of them by name (empty when there is none).
  AnimationRef FindAnimation(const std::string& animationName) const;

  /// Multiplies the game delta the view advances by. Default 1.
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale; }
  /// Sizes the rectangle to the skeleton's own size.
  void SizeToPicture();

  void AppendQuads(DrawList& list, const Mat2D& world) const override;

 protected:
  void Update() override;

 private:
  void PoseIfChanged() const;

  SkeletonDataPtr data_;
  std::unique_ptr<engine::Skeleton> skeleton_;
  std::unique_ptr<engine::AnimationTracks> tracks_;
  float timeScale_ = 1.f;
  mutable std::uint64_t posedGeneration_ = ~0ull;
  std::set<std::string> warnedNames_;
};

}  // namespace engine
