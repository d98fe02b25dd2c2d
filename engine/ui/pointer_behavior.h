// Press, click and drag logic as a pure function: one pointer record (with what lies under it)
// and the state of the current press in, the actions to deliver out. The pointer router does the
// hit-testing and the delivery; everything about timing and ownership of a press is here.
//
// Targets are small integers chosen by the caller (-1: nothing). Each record carries the press
// target (the receiver of presses under the pointer) and the drag target (the receiver of drags).
//
// Rules:
//  - A down over a press or drag target starts a press owned by that pointer; a down over
//    nothing starts nothing (a resting palm does not capture the input).
//  - Every pointer has its own press: many fingers press and drag at the same time, and the
//    records of one pointer never touch another's press. A finger resting still blocks nobody.
//  - A drag begins once the pointer is `dragThreshold` pixels or more from where it was pressed,
//    and only if the press has a drag target that no other pointer is dragging: two fingers on
//    one piece leave it with the first (the second stays a plain press).
//  - A release sends, in order: a last Drag (if dragging and the pointer moved), Up to the press
//    target, Click when the press target is under the pointer again and no drag happened, and
//    EndDrag (if dragging). So the dragged element has its final position before EndDrag.
//  - Cancel ends a press like a release without the Click.
//  - A down of the pointer that owns the press (its release was lost) cancels the press first.
//
// Frame by frame (threshold 10 px; A is a press and drag target, B another; the test runs these
// rows, see tests/engine/ui/pointer_behavior_test.cpp):
//
//   row | record             | under | actions                    | press after
//   ----+--------------------+-------+----------------------------+-------------------------
//   1   | down id0 (100,100) | A     | Down A                     | id0 on A, not dragging
//   2   | move id0 (105,100) | A     | -                          | 5 px: below threshold
//   3   | move id0 (112,100) | A     | BeginDrag A, Drag A        | dragging
//   4   | down id1 (500,500) | B     | Down B                     | id1 on B as well
//   5   | move id1 (520,500) | B     | BeginDrag B, Drag B        | both dragging
//   6   | up   id1 (520,500) | B     | Up B, EndDrag B            | id0 still dragging A
//   7   | up   id0 (130,100) | -     | Drag A, Up A, EndDrag A    | idle (no click: dragged)
//
//   tap: down id0 on A, up id0 on A                 -> Down A; Up A, Click A
//   slide off: down id0 on A, up id0 on B           -> Down A; Up A
//   palm: down id1 on nothing, down id0 on A        -> -; Down A
//   same piece: id0 drags A, id1 presses A, moves   -> Down A (no drag: A is taken)
//   cancel while dragging                           -> Up A, EndDrag A
#pragma once

#include "engine/core/input.h"
#include "engine/ui/pointer_handlers.h"

#include <vector>

namespace engine {

inline constexpr int kNoPointerTarget = -1;

/// One pointer record and what lies under it.
struct PointerSample {
  int pointerId = 0;
  PointerEvent::Phase phase = PointerEvent::Phase::Down;
  PointerEvent::Device device = PointerEvent::Device::Mouse;
  Vec2 position;                       ///< screen pixels
  int pressTarget = kNoPointerTarget;  ///< receiver of presses under the pointer
  int dragTarget = kNoPointerTarget;   ///< receiver of drags under the pointer
  float dragThreshold = 10.f;          ///< screen pixels; taken from the record that presses
};

/// The press of one pointer.
struct PointerPressState {
  bool active = false;
  int pointerId = 0;
  PointerEvent::Device device = PointerEvent::Device::Mouse;
  int pressTarget = kNoPointerTarget;
  int dragTarget = kNoPointerTarget;
  Vec2 pressPosition;
  Vec2 position;
  float dragThreshold = 10.f;
  bool dragging = false;
};

struct PointerAction {
  enum class Kind { Down, Up, Click, BeginDrag, Drag, EndDrag };
  Kind kind = Kind::Down;
  int target = kNoPointerTarget;
  PointerInfo data;
};

/// Every press in progress, one per pointer, in the order they began.
using PointerPresses = std::vector<PointerPressState>;

/// Advances the press of the sample's pointer by one record and appends the resulting actions
/// to `out`; a press that ends is removed.
void StepPointer(PointerPresses& presses, const PointerSample& sample,
                 std::vector<PointerAction>& out);

}  // namespace engine
