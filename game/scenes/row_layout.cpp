/*
 * Rebuilds the whole row in each late frame phase, skipping children that are no longer alive, so
 * gaps close by themselves; the hook lasts from creation to destruction.
 */
#include "game/scenes/row_layout.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

#include <vector>

namespace game::scenes {

void RowLayout::OnCreated() {
  hook_ = GetEngine().AddFrameHook(engine::FramePhase::Late, [this] { Arrange(); });
}

void RowLayout::OnDestroyed() { GetEngine().RemoveFrameHook(hook_); }

void RowLayout::Arrange() {
  std::vector<engine::SceneObject*> row;
  for (const auto& child : Object().Children())
    if (child->Alive()) row.push_back(child.get());
  // Three children at a spacing of 400 start at -400 and go on to 0 and 400. The test for an empty
  // row keeps the unsigned size() - 1 from wrapping round.
  const float first = -0.5f * spacing * static_cast<float>(row.size() > 0 ? row.size() - 1 : 0);
  for (std::size_t i = 0; i < row.size(); ++i)
    row[i]->GetTransform().SetAnchoredPosition({first + spacing * static_cast<float>(i), 0.f});
}

}  // namespace game::scenes
