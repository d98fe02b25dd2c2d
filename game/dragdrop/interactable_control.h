// InteractableControl: a component of a draggable piece that may forbid dragging it.
#pragma once

#include "engine/core/component.h"
#include "engine/reactive/observable_value.h"

namespace game {

class InteractableControl : public engine::Component {
 public:
  /// True while this component allows the piece to be dragged. Implementations may return a new
  /// derived view on every call; callers read it once and keep the result.
  virtual engine::ReadOnlyObservableValue<bool> Interactable() = 0;
};

}  // namespace game
