/*
 * Adds speed times the frame's delta time to the local rotation, so the turn does not depend on
 * the frame rate.
 */
#include "game/scenes/spin.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace game::scenes {

void Spin::Update() {
  auto& t = GetTransform();
  t.SetLocalRotation(t.LocalRotation() +
                     degreesPerSecond * static_cast<float>(GetEngine().GetTime().DeltaTime()));
}

}  // namespace game::scenes
