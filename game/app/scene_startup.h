// SceneStartup: placed in every scene. When created it asks for 60 frames per second and a
// screen that never sleeps, initialises the analytics service (once per process) and records
// one analytics event named after its scene.
#pragma once

#include "engine/core/component.h"

namespace game {

class SceneStartup : public engine::Component {
 protected:
  void OnCreated() override;
};

}  // namespace game
