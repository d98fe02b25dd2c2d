#include "game/dragdrop/opaque_shape.h"

#include "engine/core/background_work.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>

namespace game {

namespace {

// A shape of the cache: made on the main thread when asked, or ahead on the background worker.
struct Slot {
  enum class State { Waiting, Making, Made };
  std::mutex mutex;
  std::condition_variable made;
  State state = State::Waiting;
  std::shared_ptr<const OpaqueShape> shape;
};

struct Known {
  std::weak_ptr<const engine::Sprite> sprite;
  std::shared_ptr<Slot> slot;
};

// Every shape made or being made, while its sprite lives. Only the main thread touches the list;
// the slots are shared with the worker.
std::vector<Known>& KnownShapes() {
  static std::vector<Known> known;
  return known;
}

std::shared_ptr<Slot> SlotOf(const engine::SpritePtr& sprite, bool& added) {
  std::vector<Known>& known = KnownShapes();
  std::erase_if(known, [](const Known& k) { return k.sprite.expired(); });
  added = false;
  for (const Known& k : known)
    if (k.sprite.lock() == sprite) return k.slot;
  added = true;
  known.push_back({sprite, std::make_shared<Slot>()});
  return known.back().slot;
}

// True when the caller is the one to make the slot's shape (nobody started it yet).
bool Claim(Slot& slot) {
  std::lock_guard lock(slot.mutex);
  if (slot.state != Slot::State::Waiting) return false;
  slot.state = Slot::State::Making;
  return true;
}

void Fill(Slot& slot, std::shared_ptr<const OpaqueShape> shape) {
  {
    std::lock_guard lock(slot.mutex);
    slot.shape = std::move(shape);
    slot.state = Slot::State::Made;
  }
  slot.made.notify_all();
}

}  // namespace

OpaqueShape::OpaqueShape(const engine::Sprite& sprite) {
  if (!sprite.texture) return;
  // Only what this reads is decoded here; a texture that was not holding its pixels goes back to
  // not holding them, so the shape costs no picture memory.
  const bool held = sprite.texture->HasPixels();
  *this = OpaqueShape(sprite, sprite.texture->Pixels());
  if (!held) sprite.texture->DropPixels();
}

OpaqueShape::OpaqueShape(const engine::Sprite& sprite, const std::vector<std::uint8_t>& rgba) {
  if (!sprite.texture) return;
  const engine::Texture& texture = *sprite.texture;
  const int x0 = std::max(0, static_cast<int>(sprite.region.x));
  const int y0 = std::max(0, static_cast<int>(sprite.region.y));
  const int w = std::min(texture.width - x0, static_cast<int>(sprite.region.width));
  const int h = std::min(texture.height - y0, static_cast<int>(sprite.region.height));
  if (w <= 0 || h <= 0 ||
      rgba.size() !=
          static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) * 4)
    return;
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
}

std::shared_ptr<const OpaqueShape> OpaqueShape::Of(const engine::SpritePtr& sprite) {
  if (!sprite) return nullptr;
  bool added = false;
  const std::shared_ptr<Slot> slot = SlotOf(sprite, added);
  for (;;) {
    if (Claim(*slot)) {
      Fill(*slot, std::make_shared<const OpaqueShape>(*sprite));
      break;
    }
    std::unique_lock lock(slot->mutex);
    slot->made.wait(lock, [&slot] { return slot->state != Slot::State::Making; });
    if (slot->state == Slot::State::Made) break;
  }
  std::lock_guard lock(slot->mutex);
  return slot->shape;
}

void OpaqueShape::Prepare(const std::vector<engine::SpritePtr>& sprites) {
  if (!engine::BackgroundWorkAvailable()) return;
  for (const engine::SpritePtr& sprite : sprites) {
    if (!sprite || !sprite->texture) continue;
    bool added = false;
    std::shared_ptr<Slot> slot = SlotOf(sprite, added);
    if (!added) continue;
    engine::RunInBackground([slot = std::move(slot), weak = std::weak_ptr(sprite)] {
      const engine::SpritePtr held = weak.lock();
      // A board gone before its turn came: nobody asks for this shape any more.
      if (!held || !Claim(*slot)) return;
      const std::vector<std::uint8_t> rgba = held->texture->PixelsCopy();
      if (rgba.empty()) {
        // A picture that cannot be decoded is left to Of(), on the main thread, which logs it.
        {
          std::lock_guard lock(slot->mutex);
          slot->state = Slot::State::Waiting;
        }
        slot->made.notify_all();
        return;
      }
      Fill(*slot, std::make_shared<const OpaqueShape>(*held, rgba));
    });
  }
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
