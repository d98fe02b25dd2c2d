// KeyframePlayer: plays named states of keyframed local scale and rotation on its own object,
// on game time (it stands still while the time scale is 0). A state is a list of keys, each a
// time with a scale and a rotation; between two keys the pose is eased in and out. A looping
// state starts over after its last key; a state that does not loop holds its last key. A state
// with no keys leaves the transform alone, whatever the previous state left there.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

#include <string>
#include <vector>

namespace engine {

struct PoseKey {
  float time = 0.f;      ///< seconds from the state's start, increasing from key to key
  Vec2 scale{1.f, 1.f};  ///< local scale
  float rotation = 0.f;  ///< local rotation in degrees
};

struct KeyframeState {
  std::vector<PoseKey> keys;
  bool loop = false;

  /// Seconds from the first key to the last.
  float Length() const { return keys.empty() ? 0.f : keys.back().time; }
  /// The pose at `t` seconds of the state (wrapped when looping, held at the ends otherwise).
  PoseKey Sample(float t) const;
};

class KeyframePlayer : public Component {
 public:
  /// Adds or replaces the state `name`.
  void SetState(const std::string& name, KeyframeState state);
  bool HasState(const std::string& name) const;
  /// Starts `name` from its beginning and applies its first pose at once; an unknown name logs
  /// one warning and changes nothing.
  void Play(const std::string& name);
  /// The state playing, empty before the first Play.
  const std::string& CurrentState() const { return current_; }
  /// Seconds of game time since the current state started.
  float StateTime() const { return time_; }

 protected:
  void Update() override;

 private:
  void Apply();
  const KeyframeState* Current() const;

  std::vector<std::pair<std::string, KeyframeState>> states_;
  std::string current_;
  float time_ = 0.f;
};

}  // namespace engine
