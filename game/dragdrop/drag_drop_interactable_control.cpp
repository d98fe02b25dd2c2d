/*
 * Folds the Interactable() values of the controls on this object and below it into one, and passes
 * it to the DragHandle until this component is destroyed.
 */
#include "game/dragdrop/drag_drop_interactable_control.h"

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/reactive/operators.h"
#include "engine/ui/drag_handle.h"

#include "game/dragdrop/interactable_control.h"

namespace game {

void DragDropInteractableControl::Start() {
  engine::Ref<engine::DragHandle> handle = Get<engine::DragHandle>();
  const auto controls = Object().FindAllInSubtree<InteractableControl>(true);
  if (controls.empty()) return;  // the DragHandle keeps whatever state it had
  engine::ReadOnlyObservableValue<bool> combined = controls.front()->Interactable();
  // Three controls give And(And(a, b), c), so one false flag turns dragging off.
  for (std::size_t i = 1; i < controls.size(); ++i)
    combined = engine::And(combined, controls[i]->Interactable());
  subscription_ = combined.Subscribe([handle](const bool& on) {
    // The handle is looked up at each change, as it may be gone by then.
    if (engine::DragHandle* h = handle.Get()) h->SetInteractable(on);
  });
}

void DragDropInteractableControl::OnDestroyed() { subscription_.Dispose(); }

}  // namespace game
