// Spin: turns its object at a steady speed (decorations such as the light behind a finished
// animal).
#pragma once

#include "engine/core/component.h"

namespace game::scenes {

class Spin : public engine::Component {
 public:
  float degreesPerSecond = 20.f;

 protected:
  void Update() override;
};

}  // namespace game::scenes
