// PlaybackHandle: the caller's view of one animation playing on a track of an AnimationTracks.
#pragma once

#include "engine/skeleton/skeleton_data.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace engine {

/// The state of one animation on one track. Shared between the track and every handle to it.
struct TrackPlay {
  SkeletonDataPtr data;  // keeps `animation` alive
  const Animation* animation = nullptr;
  int track = 0;
  bool loop = false;
  float timeScale = 1.f;
  float timeOnTrack = 0.f;
  float endTime = std::numeric_limits<float>::infinity();
  float lastSampledTime = -1.f;
  bool onTrack = true;
  std::shared_ptr<std::uint64_t> generation;  // the owning state's change counter
};

/// Handle of an animation playing on a track. A default-made handle refers to nothing: its
/// setters do nothing, IsComplete() is true and the times read 0.
class PlaybackHandle {
 public:
  PlaybackHandle() = default;
  explicit PlaybackHandle(std::shared_ptr<TrackPlay> entry) : entry_(std::move(entry)) {}

  bool Valid() const { return entry_ != nullptr; }
  explicit operator bool() const { return Valid(); }

  /// Name of the animation, empty for an empty handle.
  const std::string& AnimationName() const;
  /// The animation's own duration in seconds.
  float AnimationDuration() const;
  int Track() const { return entry_ ? entry_->track : -1; }

  bool Loop() const { return entry_ && entry_->loop; }
  void SetLoop(bool loop);
  /// Multiplies the delta this entry advances by (0 freezes it).
  float TimeScale() const { return entry_ ? entry_->timeScale : 0.f; }
  void SetTimeScale(float scale);
  /// Seconds this entry has played, looping not folded in.
  float TimeOnTrack() const { return entry_ ? entry_->timeOnTrack : 0.f; }
  void SetTimeOnTrack(float seconds);
  /// Track time at which the entry leaves its track (infinity: never by itself).
  float EndTime() const { return entry_ ? entry_->endTime : 0.f; }
  void SetEndTime(float seconds);
  /// Animation time at which the entry was last applied to a skeleton; -1 before the first.
  float LastSampledTime() const { return entry_ ? entry_->lastSampledTime : 0.f; }
  void SetLastSampledTime(float seconds);
  /// The animation time the entry shows now: the track time folded by looping, or held at the
  /// end when not looping.
  float AnimationTime() const;

  /// True once the track time has reached the animation's duration: it has played to its end
  /// (for a looping entry: at least one round). An entry replaced or cleared before its end
  /// never completes.
  bool IsComplete() const;
  /// True while the entry is still on its track (not replaced, cleared or past its end time).
  bool IsPlaying() const { return entry_ && entry_->onTrack; }

  friend bool operator==(const PlaybackHandle& a, const PlaybackHandle& b) {
    return a.entry_ == b.entry_;
  }

 private:
  void Touch();
  std::shared_ptr<TrackPlay> entry_;
};

}  // namespace engine
