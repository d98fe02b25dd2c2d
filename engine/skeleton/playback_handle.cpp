#include "engine/skeleton/playback_handle.h"

#include <cmath>

namespace engine {

const std::string& PlaybackHandle::AnimationName() const {
  static const std::string kNone;
  return entry_ ? entry_->animation->name : kNone;
}

float PlaybackHandle::AnimationDuration() const {
  return entry_ ? entry_->animation->duration : 0.f;
}

void PlaybackHandle::Touch() {
  if (entry_->generation) ++*entry_->generation;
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

void PlaybackHandle::SetTrackTime(float seconds) {
  if (!entry_) return;
  entry_->trackTime = seconds < 0.f ? 0.f : seconds;
  Touch();
}

void PlaybackHandle::SetTrackEnd(float seconds) {
  if (!entry_) return;
  entry_->trackEnd = seconds;
  Touch();
}

void PlaybackHandle::SetAnimationLast(float seconds) {
  if (!entry_) return;
  entry_->animationLast = seconds;
}

float PlaybackHandle::AnimationTime() const {
  if (!entry_) return 0.f;
  const float d = entry_->animation->duration;
  const float t = entry_->trackTime;
  if (d <= 0.f) return 0.f;
  if (entry_->loop) return std::fmod(t, d);
  return t < d ? t : d;
}

bool PlaybackHandle::IsComplete() const {
  return !entry_ || entry_->trackTime >= entry_->animation->duration;
}

}  // namespace engine
