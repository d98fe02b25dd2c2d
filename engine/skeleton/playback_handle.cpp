/*
 * Reads and edits the TrackPlay that a handle shares with its track, so what a setter writes is
 * what the next Update or Apply works with.
 */
#include "engine/skeleton/playback_handle.h"

#include "engine/core/scene_changes.h"

#include <cmath>

namespace engine {

const std::string& PlaybackHandle::AnimationName() const {
  static const std::string kNone;
  return entry_ ? entry_->animation->name : kNone;
}

float PlaybackHandle::AnimationDuration() const {
  return entry_ ? entry_->animation->duration : 0.f;
}

// Needs a non-null entry_, which the setters check before they call it.
void PlaybackHandle::Touch() {
  if (entry_->generation) ++*entry_->generation;
  SceneChanges::Note();
}

void PlaybackHandle::SetLoop(bool loop) {
  if (!entry_) return;
  entry_->loop = loop;
  Touch();
}

void PlaybackHandle::SetTimeScale(float scale) {
  if (!entry_) return;
  entry_->timeScale = scale;
  Touch();
}

void PlaybackHandle::SetTimeOnTrack(float seconds) {
  if (!entry_) return;
  entry_->timeOnTrack = seconds < 0.f ? 0.f : seconds;
  Touch();
}

void PlaybackHandle::SetEndTime(float seconds) {
  if (!entry_) return;
  entry_->endTime = seconds;
  Touch();
}

// Skips Touch() because the sampled time is a record and does not alter the pose.
void PlaybackHandle::SetLastSampledTime(float seconds) {
  if (!entry_) return;
  entry_->lastSampledTime = seconds;
}

float PlaybackHandle::AnimationTime() const {
  if (!entry_) return 0.f;
  const float d = entry_->animation->duration;
  const float t = entry_->timeOnTrack;
  // Also keeps a zero duration away from fmod, which would return NaN.
  if (d <= 0.f) return 0.f;
  // At 2.5 s, a looping 1 s animation shows 0.5 s; at exactly 1 s it shows 0.
  if (entry_->loop) return std::fmod(t, d);
  return t < d ? t : d;
}

bool PlaybackHandle::IsComplete() const {
  return !entry_ || entry_->timeOnTrack >= entry_->animation->duration;
}

}  // namespace engine
