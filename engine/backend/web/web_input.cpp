/*
 * Tracks the browser pointers that are down and appends engine records for their events to the
 * caller's list. A pointer is looked up by browser id and touch flag together; Down adds its
 * entry, Move refreshes the position, and Up or Cancel removes it. CancelAll reports the pointers
 * that remain at their last known positions.
 */
#include "engine/backend/web/web_input.h"

#include <algorithm>

namespace engine {

WebInput::Held* WebInput::Find(int browserId, bool touch) {
  for (Held& h : down_)
    if (h.browserId == browserId && h.touch == touch) return &h;
  return nullptr;
}

// With ids 1 and 3 held this returns 2. The search starts at 1, so a finger never gets the mouse's
// 0.
int WebInput::FreeTouchId() const {
  for (int id = 1;; ++id) {
    const bool taken = std::any_of(down_.begin(), down_.end(),
                                   [id](const Held& h) { return h.touch && h.pointerId == id; });
    if (!taken) return id;
  }
}

void WebInput::Translate(int browserId, bool touch, Phase phase, float x, float y,
                         std::vector<PointerEvent>& out) {
  // At a height of 720, a y of 20 becomes 700.
  const Vec2 position{x, static_cast<float>(height_) - y};
  const auto device = touch ? PointerEvent::Device::Touch : PointerEvent::Device::Mouse;
  Held* held = Find(browserId, touch);
  switch (phase) {
    case Phase::Down: {
      if (held) {
        // A second press of a held pointer (another mouse button): still the same pointer.
        return;
      }
      const int id = touch ? FreeTouchId() : 0;
      down_.push_back({browserId, touch, id, position});
      out.push_back({id, PointerEvent::Phase::Down, device, position});
      return;
    }
    case Phase::Move:
      if (!held) return;
      held->position = position;
      out.push_back({held->pointerId, PointerEvent::Phase::Move, device, position});
      return;
    case Phase::Up:
    case Phase::Cancel: {
      if (!held) return;
      const auto kind = phase == Phase::Up ? PointerEvent::Phase::Up : PointerEvent::Phase::Cancel;
      out.push_back({held->pointerId, kind, device, position});
      // The record is written first because erase shifts later entries into this slot, and held
      // would then name another pointer.
      down_.erase(down_.begin() + (held - down_.data()));
      return;
    }
  }
}

void WebInput::CancelAll(std::vector<PointerEvent>& out) {
  for (const Held& h : down_) {
    out.push_back({h.pointerId, PointerEvent::Phase::Cancel,
                   h.touch ? PointerEvent::Device::Touch : PointerEvent::Device::Mouse,
                   h.position});
  }
  down_.clear();
}

}  // namespace engine
