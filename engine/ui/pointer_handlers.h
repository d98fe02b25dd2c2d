// What a component implements to receive pointer events from the event system.
//
// The event system hit-tests the topmost raycast target under the pointer and then walks from
// its object up through the parents: presses go to the first object with a press receiver
// (PointerDownHandler, PointerUpHandler or PointerClickHandler), drags to the first object with
// a drag receiver (BeginDragHandler, DragHandler or EndDragHandler). Every active and enabled
// component of that object implementing the interface is called, in component order.
#pragma once

#include "engine/core/input.h"
#include "engine/core/math.h"

namespace engine {

struct PointerEventData {
  int pointerId = 0;
  PointerEvent::Device device = PointerEvent::Device::Mouse;
  Vec2 position;       ///< screen pixels, where the pointer is now
  Vec2 pressPosition;  ///< screen pixels, where the press began
  Vec2 delta;          ///< screen pixels moved since the previous event of this press
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};

class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  /// Sent to the object that received the press, wherever the pointer is released.
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};

class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  /// A press and a release over the same object, with no drag in between.
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};

class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  /// The pointer moved past the drag threshold; `e.pressPosition` is where the press began.
  virtual void OnBeginDrag(const PointerEventData& e) = 0;
};

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(const PointerEventData& e) = 0;
};

class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  /// Sent after the last OnDrag, at the release position.
  virtual void OnEndDrag(const PointerEventData& e) = 0;
};

}  // namespace engine
