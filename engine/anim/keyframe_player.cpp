/*
 * Turns elapsed game time into an eased pose and writes it to the object's transform. Play and
 * Update both end in Apply, which looks up the current state by name and samples it at time_.
 * Update adds to time_ without wrapping it; Sample does the wrapping or holding.
 */
#include "engine/anim/keyframe_player.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

#include <cmath>

namespace engine {

namespace {

// The slope is zero at both ends: 0.25 gives about 0.156, 0.5 gives 0.5.
float Smooth(float u) { return u * u * (3.f - 2.f * u); }

}  // namespace

PoseKey KeyframeState::Sample(float t) const {
  if (keys.empty()) return {};
  const float length = Length();
  if (loop && length > 0.f) {
    t = std::fmod(t, length);
    // fmod keeps the sign: with length 2, 5 becomes 1, but -0.5 stays negative and is lifted to
    // 1.5.
    if (t < 0.f) t += length;
  }
  if (t <= keys.front().time) return keys.front();
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const PoseKey& a = keys[i - 1];
    const PoseKey& b = keys[i];
    if (t > b.time) continue;
    const float span = b.time - a.time;
    const float u = span > 0.f ? Smooth((t - a.time) / span) : 1.f;
    // Rotation blends as a plain number, so 350 to 10 turns back through 180.
    return {t, a.scale + (b.scale - a.scale) * u, a.rotation + (b.rotation - a.rotation) * u};
  }
  return keys.back();
}

void KeyframePlayer::SetState(const std::string& name, KeyframeState state) {
  for (auto& [n, s] : states_) {
    if (n == name) {
      // Replacing the playing state keeps time_, so the next Update samples the new keys at the
      // old time.
      s = std::move(state);
      return;
    }
  }
  states_.emplace_back(name, std::move(state));
}

bool KeyframePlayer::HasState(const std::string& name) const {
  for (const auto& [n, s] : states_)
    if (n == name) return true;
  return false;
}

const KeyframeState* KeyframePlayer::Current() const {
  for (const auto& [n, s] : states_)
    if (n == current_) return &s;
  return nullptr;
}

void KeyframePlayer::Play(const std::string& name) {
  if (!HasState(name)) {
    Log::Warning("KeyframePlayer on '" + Object().Path() + "' has no state '" + name + "'");
    return;
  }
  current_ = name;
  time_ = 0.f;
  Apply();
}

void KeyframePlayer::Update() {
  if (current_.empty()) return;
  time_ += static_cast<float>(GetEngine().GetTime().DeltaTime());
  Apply();
}

void KeyframePlayer::Apply() {
  const KeyframeState* state = Current();
  if (!state || state->keys.empty()) return;
  const PoseKey pose = state->Sample(time_);
  Transform& t = GetTransform();
  t.SetLocalScale(pose.scale);
  t.SetLocalRotation(pose.rotation);
}

}  // namespace engine
