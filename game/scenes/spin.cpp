#include "game/scenes/spin.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace game::scenes {

void Spin::Update() {
  // Under reduced motion the rays stand still.
  if (GetEngine().Settings().ReducedMotion()) return;
  auto& t = GetTransform();
  t.SetLocalRotation(t.LocalRotation() +
                     degreesPerSecond * static_cast<float>(GetEngine().GetTime().DeltaTime()));
}

}  // namespace game::scenes
