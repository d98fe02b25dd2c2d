/*
 * Advances the clock by one frame: a 0.25 s stall at scale 0.5 adds 0.1 unscaled and 0.05 game
 * seconds.
 */
#include "engine/core/time.h"

#include <algorithm>

namespace engine {

void Time::Advance(double unscaledSeconds) {
  unscaledDelta_ = std::clamp(unscaledSeconds, 0.0, kMaxDelta);
  delta_ = unscaledDelta_ * timeScale_;
  unscaledTime_ += unscaledDelta_;
  gameTime_ += delta_;
  sinceLevelLoad_ += delta_;
  ++frame_;
}

}  // namespace engine
