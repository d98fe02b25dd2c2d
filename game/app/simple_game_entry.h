// SimpleGameEntry: opens the default game-mode scene as soon as it first becomes active.
#pragma once

#include "engine/core/component.h"

namespace game {

class SimpleGameEntry : public engine::Component {
 protected:
  void Start() override;
};

}  // namespace game
