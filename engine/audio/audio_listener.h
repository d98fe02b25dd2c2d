// AudioListener: the ear of the game. Its volume is global (one for the whole process) and
// scales every sound; a listener component, where a scene has one, also gives the point that
// positional sources are heard from.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class AudioListener : public Component {
 public:
  /// Sets the master volume of all audio, clamped to [0, 1]. Safe to call before any engine or
  /// mixer exists; the mixer reads it on every block.
  static void SetVolume(float volume);
  static float Volume();

  /// Where positional sources are heard from: the first active listener component in the
  /// loaded scenes, or the world origin when there is none (known without a search).
  static Vec2 HearingPoint();

 protected:
  void OnActivated() override;
  void OnDeactivated() override;
};

}  // namespace engine
