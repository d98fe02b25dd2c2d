#include "game/dragdrop/opaque_shape.h"

#include <algorithm>
#include <cmath>

namespace game {

OpaqueShape::OpaqueShape(const engine::Sprite& sprite) {
  if (!sprite.texture) return;
  const engine::Texture& texture = *sprite.texture;
  const int x0 = std::max(0, static_cast<int>(sprite.region.x));
  const int y0 = std::max(0, static_cast<int>(sprite.region.y));
  const int w = std::min(texture.width - x0, static_cast<int>(sprite.region.width));
  const int h = std::min(texture.height - y0, static_cast<int>(sprite.region.height));
  if (w <= 0 || h <= 0) return;
  // Only what this reads is decoded here; a texture that was not holding its pixels goes back to
  // not holding them, so the shape costs no picture memory.
  const bool held = texture.HasPixels();
  const std::vector<std::uint8_t>& rgba = texture.Pixels();
  picture_ = {static_cast<float>(w), static_cast<float>(h)};
  columns_ = (w + kCell - 1) / kCell;
  rows_ = (h + kCell - 1) / kCell;
  cells_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
  for (int y = 0; y < h; ++y) {
    const std::size_t row = (static_cast<std::size_t>(y0 + y) * texture.width + x0) * 4;
    for (int x = 0; x < w; ++x) {
      if (rgba[row + static_cast<std::size_t>(x) * 4 + 3] < kOpaqueAlpha) continue;
      cells_[static_cast<std::size_t>(y / kCell) * static_cast<std::size_t>(columns_) +
             static_cast<std::size_t>(x / kCell)] = 1;
    }
  }
  if (!held) texture.DropPixels();
}

std::shared_ptr<const OpaqueShape> OpaqueShape::Of(const engine::SpritePtr& sprite) {
  if (!sprite) return nullptr;
  struct Known {
    std::weak_ptr<const engine::Sprite> sprite;
    std::shared_ptr<const OpaqueShape> shape;
  };
  static std::vector<Known> known;
  std::erase_if(known, [](const Known& k) { return k.sprite.expired(); });
  for (const Known& k : known)
    if (k.sprite.lock() == sprite) return k.shape;
  auto shape = std::make_shared<const OpaqueShape>(*sprite);
  known.push_back({sprite, shape});
  return shape;
}

bool OpaqueShape::Near(engine::Vec2 texel, float margin) const {
  if (Empty()) return false;
  margin = std::max(0.f, margin);
  // Cells are tested by their nearest point to `texel`; a cell counts when that point is within
  // the margin. This errs by less than a cell towards accepting, never towards refusing.
  const float cell = static_cast<float>(kCell);
  const int c0 = std::max(0, static_cast<int>(std::floor((texel.x - margin) / cell)));
  const int c1 = std::min(columns_ - 1, static_cast<int>(std::floor((texel.x + margin) / cell)));
  const int r0 = std::max(0, static_cast<int>(std::floor((texel.y - margin) / cell)));
  const int r1 = std::min(rows_ - 1, static_cast<int>(std::floor((texel.y + margin) / cell)));
  const float margin2 = margin * margin;
  for (int r = r0; r <= r1; ++r) {
    const float top = static_cast<float>(r) * cell;
    const float dy = std::max({top - texel.y, 0.f, texel.y - (top + cell)});
    for (int c = c0; c <= c1; ++c) {
      if (!Opaque(c, r)) continue;
      const float left = static_cast<float>(c) * cell;
      const float dx = std::max({left - texel.x, 0.f, texel.x - (left + cell)});
      if (dx * dx + dy * dy <= margin2) return true;
    }
  }
  return false;
}

}  // namespace game
