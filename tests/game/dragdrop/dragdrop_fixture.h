// A canvas with one target and one fully equipped draggable piece, built like a piece template.
#pragma once

#include "tests/common/ui_fixture.h"

#include "engine/core/template.h"
#include "engine/ui/drag_handle.h"

#include "game/dragdrop/drag_drop_interactable_control.h"
#include "game/dragdrop/drag_drop_item.h"
#include "game/dragdrop/drag_drop_item_match_by_distance_to_target.h"
#include "game/dragdrop/drag_drop_item_movement.h"
#include "game/dragdrop/drag_drop_item_scale.h"

namespace dragdrop_test {

// Plain pointers into the scene. `movement` and `scale` stay null when their option is off, and
// any of them dangles once its object or component is destroyed.
struct Piece {
  engine::SceneObject* object = nullptr;
  engine::DragHandle* handle = nullptr;
  game::DragDropItem* item = nullptr;
  game::DragDropItemMatchByDistanceToTarget* match = nullptr;
  game::DragDropItemMovement* movement = nullptr;
  game::DragDropItemScale* scale = nullptr;
};

// Tests name the fields they switch off, as in {.combiner = false, .scale = false}; C++ requires
// these in the order declared here.
struct PieceOptions {
  bool combiner = true;  ///< add DragDropInteractableControl
  bool movement = true;
  bool scale = true;
};

class DragDropTest : public ui_test::UiTest {
 protected:
  static constexpr engine::Vec2 kStart{400, 400};
  static constexpr engine::Vec2 kTargetAt{1400, 600};

  DragDropTest() { target_ = &AddImage("Target", kTargetAt, {200, 200}).Object(); }

  // Builds the piece in one batch, so the target and the scaled transform are set before any Start
  // runs in the Step below. The piece comes back off the board: with the combiner it cannot be
  // dragged until the test sets IsOnDragBoard.
  Piece MakePiece(PieceOptions opt = {}) {
    Piece p;
    engine::BuildBatch([&] {
      auto& img = AddImage("Piece", kStart, {200, 200});
      p.object = &img.Object();
      p.handle = &p.object->Add<engine::DragHandle>();
      p.item = &p.object->Add<game::DragDropItem>();
      p.match = &p.object->Add<game::DragDropItemMatchByDistanceToTarget>();
      p.match->dragTargetTransform = target_;
      if (opt.movement) p.movement = &p.object->Add<game::DragDropItemMovement>();
      if (opt.scale) {
        p.scale = &p.object->Add<game::DragDropItemScale>();
        p.scale->SetTargetRectTransform(p.object);
      }
      if (opt.combiner) p.object->Add<game::DragDropInteractableControl>();
    });
    Step();  // Start runs
    return p;
  }

  // The default target of each piece made; a test may point p.match elsewhere or destroy this one.
  engine::SceneObject* target_ = nullptr;
};

}  // namespace dragdrop_test
