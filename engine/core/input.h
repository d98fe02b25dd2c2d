// Pointer input as every backend and the automation driver deliver it: a queue of records that
// the UI's pointer router consumes once per frame.
#pragma once

#include "engine/core/math.h"

#include <vector>

namespace engine {

struct PointerEvent {
  enum class Phase { Down, Move, Up, Cancel };
  enum class Device { Mouse, Touch };
  int pointerId = 0;  ///< mouse: 0; touch: one id per finger, stable while it is down
  Phase phase = Phase::Down;
  Device device = Device::Mouse;
  Vec2 position;  ///< screen pixels, origin bottom-left, y up
};

/// Frame-by-frame queue of pointer records.
class InputQueue {
 public:
  void Push(const PointerEvent& e) { pending_.push_back(e); }
  /// Takes every record pushed since the last call, in order.
  std::vector<PointerEvent> TakeAll() {
    std::vector<PointerEvent> out;
    out.swap(pending_);
    return out;
  }
  bool Empty() const { return pending_.empty(); }

 private:
  std::vector<PointerEvent> pending_;
};

}  // namespace engine
