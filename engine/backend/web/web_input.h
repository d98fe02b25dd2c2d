// WebInput: turns the page's pointer events into the engine's pointer records.
//
// The mouse is pointer 0; each finger (or pen) gets the smallest free id from 1 up while it is
// down, whatever id the browser gave it, so two fingers are two pointers. Positions arrive in
// canvas pixels from the top-left corner and become screen pixels with the origin at the
// bottom-left. Moves of a pointer that is not down are dropped: nothing in the game reacts to
// hovering.
#pragma once

#include "engine/core/input.h"

#include <vector>

namespace engine {

class WebInput {
 public:
  /// What the page saw, in the order of the engine's phases.
  enum class Phase { Down = 0, Move = 1, Up = 2, Cancel = 3 };

  /// The canvas's height in pixels (positions are flipped against it).
  void SetHeight(int height) { height_ = height > 0 ? height : 1; }

  /// Appends the record one browser pointer event stands for to `out` (none for a hover move or
  /// for the release of a pointer that is not down).
  void Translate(int browserId, bool touch, Phase phase, float x, float y,
                 std::vector<PointerEvent>& out);

  /// Ends every pointer that is down with a Cancel (the page was hidden), since its release may
  /// never arrive.
  void CancelAll(std::vector<PointerEvent>& out);

  int PointersDown() const { return static_cast<int>(down_.size()); }

 private:
  struct Held {
    int browserId = 0;
    bool touch = false;
    int pointerId = 0;
    Vec2 position;
  };

  Held* Find(int browserId, bool touch);
  int FreeTouchId() const;

  int height_ = 1;
  std::vector<Held> down_;
};

}  // namespace engine
