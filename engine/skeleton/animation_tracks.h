// AnimationTracks: numbered tracks of playing animations and how they pose a skeleton.
//
// Every Apply starts from the rest pose and applies the tracks from the lowest number up, so a
// higher track overrides the lower ones on every property both animate, and a track that empties
// lets the lower ones show again. Entries advance only in Update.
#pragma once

#include "engine/skeleton/playback_handle.h"
#include "engine/skeleton/skeleton.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AnimationTracks {
 public:
  explicit AnimationTracks(SkeletonDataPtr data);

  /// Plays `animationName` on `track` from its start, replacing what the track played. An
  /// unknown name (or a negative track) leaves the track as it was and yields an empty handle.
  PlaybackHandle Play(int track, const std::string& animationName, bool loop);
  PlaybackHandle Play(int track, const Animation& animation, bool loop);
  /// The entry on `track`, or an empty handle.
  PlaybackHandle Current(int track) const;
  void ClearTrack(int track);
  void ClearTracks();
  /// Number of tracks that hold an entry.
  int ActiveTrackCount() const;

  /// Advances every entry by `delta` seconds times its time scale and the state's; an entry
  /// whose track time reaches its end time leaves its track.
  void Update(float delta);
  /// Poses `skeleton`: rest pose, then every track in order. Does not update the matrices.
  void Apply(Skeleton& skeleton);

  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale; }

  /// Changes whenever an entry, a track or a time changes; lets a view pose only when needed.
  /// Each change is noted in SceneChanges as well.
  std::uint64_t Generation() const { return *generation_; }

 private:
  void Changed();

  SkeletonDataPtr data_;
  std::vector<std::shared_ptr<TrackPlay>> tracks_;
  std::shared_ptr<std::uint64_t> generation_;
  float timeScale_ = 1.f;
};

}  // namespace engine
