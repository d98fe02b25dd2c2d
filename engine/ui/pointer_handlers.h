// What a component implements to receive pointer events from the pointer router.
//
// The pointer router hit-tests the topmost hit-test target under the pointer and then walks from
// its object up through the parents: presses go to the first object with a press receiver
// (PressReceiver, ReleaseReceiver or TapReceiver), drags to the first object with
// a drag receiver (DragStartReceiver, DragMoveReceiver or DragFinishReceiver). Every active and
// enabled component of that object implementing the interface is called, in component order.
#pragma once

#include "engine/core/input.h"
#include "engine/core/math.h"

namespace engine {

struct PointerInfo {
  int pointerId = 0;
  PointerEvent::Device device = PointerEvent::Device::Mouse;
  Vec2 position;       ///< screen pixels, where the pointer is now
  Vec2 pressPosition;  ///< screen pixels, where the press began
  Vec2 delta;          ///< screen pixels moved since the previous event of this press
};

class PressReceiver {
 public:
  virtual ~PressReceiver() = default;
  virtual void OnPress(const PointerInfo& e) = 0;
};

class ReleaseReceiver {
 public:
  virtual ~ReleaseReceiver() = default;
  /// Sent to the object that received the press, wherever the pointer is released.
  virtual void OnRelease(const PointerInfo& e) = 0;
};

class TapReceiver {
 public:
  virtual ~TapReceiver() = default;
  /// A press and a release over the same object, with no drag in between.
  virtual void OnTap(const PointerInfo& e) = 0;
};

class DragStartReceiver {
 public:
  virtual ~DragStartReceiver() = default;
  /// The pointer moved past the drag threshold; `e.pressPosition` is where the press began.
  virtual void OnDragStart(const PointerInfo& e) = 0;
};

class DragMoveReceiver {
 public:
  virtual ~DragMoveReceiver() = default;
  virtual void OnDragMove(const PointerInfo& e) = 0;
};

class DragFinishReceiver {
 public:
  virtual ~DragFinishReceiver() = default;
  /// Sent after the last OnDragMove, at the release position.
  virtual void OnDragFinish(const PointerInfo& e) = 0;
};

}  // namespace engine
