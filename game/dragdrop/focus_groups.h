// The rounds of the focus order on a board (engine::Focusable::group): the pieces first, then
// the places, then the buttons around them.
#pragma once

namespace game {

inline constexpr int kPieceFocusGroup = 0;
inline constexpr int kPlaceFocusGroup = 1;
inline constexpr int kButtonFocusGroup = 2;

}  // namespace game
