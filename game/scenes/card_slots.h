// CardSlots: lays the cards a board controller creates under this object into fixed slots, in a
// new random order for every level, so the right card does not always sit in the same place.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

#include <vector>

namespace game::scenes {

class CardSlots : public engine::Component {
 public:
  /// Slot centres in this object's anchored space (reference pixels).
  std::vector<engine::Vec2> slots;

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  void Arrange();

  int hook_ = 0;
  std::vector<engine::Ref<engine::SceneObject>> placed_;
  std::vector<int> order_;
};

}  // namespace game::scenes
