// OpaqueShape: where a picture is opaque, kept as a coarse grid of cells so that "is this point
// on the picture, or within a finger's width of it" is a quick question.
#pragma once

#include "engine/core/math.h"
#include "engine/core/sprite.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace game {

class OpaqueShape {
 public:
  /// Texels per side of one cell of the grid.
  static constexpr int kCell = 4;
  /// A texel counts as opaque from this alpha on.
  static constexpr std::uint8_t kOpaqueAlpha = 128;

  OpaqueShape() = default;
  /// The shape of `sprite`'s region. The pixels are decoded for this if they are not at hand and
  /// let go again afterwards. An empty shape for a null sprite or a picture without pixels.
  explicit OpaqueShape(const engine::Sprite& sprite);
  /// The shape of `sprite`'s region in `rgba`, its texture's pixels.
  OpaqueShape(const engine::Sprite& sprite, const std::vector<std::uint8_t>& rgba);

  /// The shape of `sprite`, made once and shared while the sprite lives: every card of a board
  /// asks for its target's, and decoding the picture again for each would cost more than all
  /// the rest of a headless level. Main thread only. Null for a null sprite. A shape being made
  /// ahead (Prepare) is waited for; one still waiting its turn there is made here at once.
  static std::shared_ptr<const OpaqueShape> Of(const engine::SpritePtr& sprite);

  /// Starts making the shapes of `sprites` on the background worker, in this order (a board's
  /// pictures, as the board loads), so that the first drag onto each finds its shape made. The
  /// pictures' pixels are read as copies and not kept. Main thread only; does nothing in a build
  /// without threads, where Of() makes each shape when first asked.
  static void Prepare(const std::vector<engine::SpritePtr>& sprites);

  bool Empty() const { return columns_ == 0 || rows_ == 0; }
  /// Size of the picture in texels.
  engine::Vec2 PictureSize() const { return picture_; }

  /// True when an opaque cell lies within `margin` texels of `texel` (x right, y down from the
  /// picture's top-left corner). A point outside the picture can still be within the margin.
  bool Near(engine::Vec2 texel, float margin) const;

 private:
  bool Opaque(int column, int row) const {
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                  static_cast<std::size_t>(column)] != 0;
  }

  engine::Vec2 picture_;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<std::uint8_t> cells_;  // 1: at least one opaque texel in the cell
};

}  // namespace game
