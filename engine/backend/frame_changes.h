// What changed on screen between two frames, as a few rectangles to draw again.
//
// A window that keeps its picture between presents (SDL's software renderer draws into the
// window's own memory) need not draw a whole frame when a card moves: only the screen under the
// quads that changed. Each quad of a frame is marked with a fingerprint of everything that changes
// its pixels and the screen box it can touch. Between two frames, the quads that came, went or
// changed are those whose fingerprint is not in both frames equally often; every pixel outside
// their boxes is covered by the same quads in the same order in both frames, so it is already
// right. When the quads that stayed were drawn in another order, everything is drawn again.
#pragma once

#include "engine/render/draw_list.h"

#include <cstdint>
#include <vector>

namespace engine {

/// Screen pixels [x0, x1) x [y0, y1), rows counted from the top as the window's are.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  long long Area() const { return Empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
  bool Overlaps(const PixelBox& o) const {
    return !Empty() && !o.Empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
  PixelBox Joined(const PixelBox& o) const;
  PixelBox Within(const PixelBox& o) const;
  bool operator==(const PixelBox&) const = default;
};

/// One quad of a frame: its fingerprint and the pixels it can touch (empty: none).
struct QuadMark {
  std::uint64_t look = 0;
  PixelBox box;
};

/// The marks of `list` drawn at `width` x `height` pixels (the list scaled to fit), one per quad
/// in the list's order. A box holds every pixel the quad can touch, with a pixel to spare for
/// rounding and turned pictures, cut to its clip and the screen.
std::vector<QuadMark> MarkQuads(const DrawList& list, int width, int height);

struct FrameChanges {
  bool everything = false;      ///< draw the whole frame
  std::vector<PixelBox> boxes;  ///< otherwise these, which never overlap; none: nothing changed
};

/// What to draw again to turn the frame marked `before` into the one marked `after`, both
/// `width` x `height`. Boxes close to each other are joined, at most `kMaxChangedBoxes` are
/// kept, and when they would cover most of the screen the whole frame is drawn instead.
FrameChanges CompareFrames(const std::vector<QuadMark>& before, const std::vector<QuadMark>& after,
                           int width, int height);

inline constexpr int kMaxChangedBoxes = 8;

}  // namespace engine
