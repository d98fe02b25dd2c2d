#include "game/scenes/card_slots.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

#include <algorithm>

namespace game::scenes {

void CardSlots::OnCreated() {
  // After the scheduler resumed the board's routine (which creates the cards) and before the frame
  // is drawn, so a new card never shows outside its slot.
  hook_ = GetEngine().AddFrameHook(engine::FramePhase::Late, [this] { Arrange(); });
}

void CardSlots::OnDestroyed() { GetEngine().RemoveFrameHook(hook_); }

void CardSlots::Arrange() {
  std::erase_if(placed_, [](const engine::Ref<engine::SceneObject>& r) { return !r; });
  if (placed_.empty()) order_.clear();  // a new level: draw a new order
  // The order is drawn when the level's first card arrives, once per level: drawing on frames
  // without cards would make the deal depend on how many frames the level took to come.
  const bool cardArrived = std::any_of(Object().Children().begin(), Object().Children().end(),
                                       [](const auto& child) { return child->Alive(); });
  if (order_.empty() && cardArrived) {
    order_.resize(slots.size());
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
    engine::Random& random = GetEngine().GetRandom();
    for (std::size_t i = order_.size(); i > 1; --i) {
      std::swap(order_[i - 1], order_[random.Index(static_cast<int>(i))]);
    }
  }
  for (const auto& child : Object().Children()) {
    engine::SceneObject* card = child.get();
    if (!card->Alive()) continue;
    const bool known = std::any_of(placed_.begin(), placed_.end(),
                                   [card](const auto& r) { return r.Get() == card; });
    if (known) continue;
    const std::size_t index = placed_.size();
    placed_.emplace_back(card);
    if (index < order_.size()) {
      card->GetTransform().SetAnchoredPosition(slots[order_[index]]);
      card->GetTransform().SetLocalRotation(0.f);
    }
  }
}

}  // namespace game::scenes
