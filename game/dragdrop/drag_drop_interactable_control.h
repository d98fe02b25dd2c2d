// DragDropInteractableControl: drives the piece's DragHandle from the AND of every
// InteractableControl on the piece and below it (inactive ones included).
#pragma once

#include "engine/core/component.h"
#include "engine/reactive/subscription.h"

namespace game {

class DragDropInteractableControl : public engine::Component {
 protected:
  /// Collects the flags once; later changes of any of them reach the DragHandle at once.
  void Start() override;
  void OnDestroyed() override;

 private:
  engine::Subscription subscription_;
};

}  // namespace game
