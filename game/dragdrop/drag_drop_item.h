// DragDropItem: the base of every draggable piece; knows whether the piece lies on the drag board.
#pragma once

#include "engine/reactive/observable_value.h"

#include "game/dragdrop/interactable_control.h"

namespace game {

class DragDropItem : public InteractableControl {
 public:
  /// True while the piece lies on the drag board and takes part in play. Starts false; the
  /// board controllers set it once the piece is configured and on the board. Never replaced.
  engine::ObservableValue<bool>& IsOnDragBoard() { return isOnDragBoard_; }
  const engine::ObservableValue<bool>& IsOnDragBoard() const { return isOnDragBoard_; }

  /// The piece can be dragged only while it is on the drag board: a view of IsOnDragBoard itself.
  engine::ReadOnlyObservableValue<bool> Interactable() override {
    return isOnDragBoard_.ReadOnly();
  }

 private:
  engine::ObservableValue<bool> isOnDragBoard_{false};
};

}  // namespace game
