// How big a small child's finger is on the screen, in reference pixels of the 1920x1080 design
// (on a 7-inch tablet about 12 reference pixels make a millimetre).
#pragma once

namespace game {

/// About 8 mm: the width of a small child's fingertip. A drop within this of its place counts.
inline constexpr float kFingerWidth = 100.f;

}  // namespace game
