/*
 * Keeps one shared TrackPlay per occupied track and turns them into a pose. Play puts a fresh
 * entry in a slot and returns a handle to that same object; Update moves the entries' time forward
 * and drops those that reach their end time; Apply samples the remaining ones onto a skeleton.
 * Entries hold a share of the generation counter, so a setter called on a handle also counts as a
 * change here.
 */
#include "engine/skeleton/animation_tracks.h"

#include "engine/core/scene_changes.h"

#include <stdexcept>

namespace engine {

AnimationTracks::AnimationTracks(SkeletonDataPtr data)
    : data_(std::move(data)), generation_(std::make_shared<std::uint64_t>(0)) {
  // Tests the member because the parameter has already been moved from.
  if (!data_) throw std::invalid_argument("AnimationTracks needs skeleton data");
}

void AnimationTracks::Changed() {
  ++*generation_;
  SceneChanges::Note();  // the pose a view draws may change with it
}

PlaybackHandle AnimationTracks::Play(int track, const std::string& animationName, bool loop) {
  const Animation* anim = data_->FindAnimation(animationName);
  if (!anim) return {};
  return Play(track, *anim, loop);
}

// `animation` must belong to data_: the entry stores its bare address and keeps only data_ alive.
PlaybackHandle AnimationTracks::Play(int track, const Animation& animation, bool loop) {
  if (track < 0) return {};
  // Playing on track 3 first leaves slots 0 to 2 null, so loops over tracks_ must skip null
  // entries.
  if (static_cast<std::size_t>(track) >= tracks_.size()) tracks_.resize(track + 1);
  auto& layer = tracks_[static_cast<std::size_t>(track)];
  // Handles may outlive the slot; this flag is how they learn that the entry was replaced.
  if (layer) layer->onTrack = false;
  auto entry = std::make_shared<TrackPlay>();
  entry->data = data_;
  entry->animation = &animation;
  entry->track = track;
  entry->loop = loop;
  entry->generation = generation_;
  layer = entry;
  Changed();
  return PlaybackHandle(std::move(entry));
}

PlaybackHandle AnimationTracks::Current(int track) const {
  if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return {};
  return tracks_[static_cast<std::size_t>(track)] ? PlaybackHandle(tracks_[track])
                                                  : PlaybackHandle();
}

void AnimationTracks::ClearTrack(int track) {
  if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return;
  auto& layer = tracks_[static_cast<std::size_t>(track)];
  if (!layer) return;
  layer->onTrack = false;
  layer.reset();
  Changed();
}

void AnimationTracks::ClearTracks() {
  for (std::size_t i = 0; i < tracks_.size(); ++i) ClearTrack(static_cast<int>(i));
}

int AnimationTracks::ActiveTrackCount() const {
  int n = 0;
  for (const auto& t : tracks_) n += t ? 1 : 0;
  return n;
}

void AnimationTracks::Update(float delta) {
  // Without an entry the pose is the rest pose, frame after frame: nothing changes.
  if (ActiveTrackCount() == 0) return;
  for (auto& layer : tracks_) {
    if (!layer) continue;
    layer->timeOnTrack += delta * layer->timeScale * timeScale_;
    // A negative time scale runs the entry backwards, but no further than its start.
    if (layer->timeOnTrack < 0.f) layer->timeOnTrack = 0.f;
    if (layer->timeOnTrack >= layer->endTime) {
      layer->onTrack = false;
      layer.reset();
    }
  }
  Changed();
}

void AnimationTracks::Apply(Skeleton& skeleton) {
  // Timelines index bones and layers of their own data; another skeleton's would be misread.
  if (skeleton.DataPtr() != data_) throw std::invalid_argument("skeleton of other data");
  skeleton.ResetBonesToRestPose();
  skeleton.ResetLayersToRestPose();
  for (auto& layer : tracks_) {
    if (!layer) continue;
    PlaybackHandle h(layer);
    const float t = h.AnimationTime();
    layer->animation->Apply(skeleton, t);
    // Written without Changed(), since posing must not itself count as a reason to pose again.
    layer->lastSampledTime = t;
  }
}

}  // namespace engine
