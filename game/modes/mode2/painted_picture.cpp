#include "game/modes/mode2/painted_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace game {
namespace {

// One part as it is painted: its picture, its colour and its top-left corner in the whole.
struct PaintedPart {
  engine::SpritePtr sprite;
  engine::Color color;
  int left = 0;
  int top = 0;
};

// Lays every part over `out` (w * h RGBA, cleared). Runs wherever the picture is first needed,
// on any thread: the parts' pixels are read as copies, so their textures stay as they were.
void Paint(const std::vector<PaintedPart>& parts, int w, int h, std::vector<std::uint8_t>& out) {
  out.assign(static_cast<std::size_t>(w) * h * 4, 0);
  for (const PaintedPart& part : parts) {
    const engine::Sprite& sprite = *part.sprite;
    const std::vector<std::uint8_t> px = sprite.texture->PixelsCopy();
    if (px.empty()) continue;
    const int pw = static_cast<int>(sprite.region.width);
    const int ph = static_cast<int>(sprite.region.height);
    const engine::Color c = part.color;
    for (int y = 0; y < ph; ++y) {
      const int oy = part.top + y;
      if (oy < 0 || oy >= h) continue;
      for (int x = 0; x < pw; ++x) {
        const int ox = part.left + x;
        if (ox < 0 || ox >= w) continue;
        const std::size_t s =
            (static_cast<std::size_t>(sprite.region.y + y) * sprite.texture->width +
             static_cast<std::size_t>(sprite.region.x + x)) *
            4;
        const std::uint8_t a = px[s + 3];
        if (a == 0) continue;
        std::uint8_t* d = &out[(static_cast<std::size_t>(oy) * w + ox) * 4];
        // The piece over what is there; the pictures are not premultiplied.
        const float sa = a / 255.f, da = d[3] / 255.f;
        const float oa = sa + da * (1.f - sa);
        const float tint[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i) {
          const float src = px[s + i] * tint[i];
          d[i] = static_cast<std::uint8_t>(
              std::clamp((src * sa + d[i] * da * (1.f - sa)) / oa, 0.f, 255.f));
        }
        d[3] = static_cast<std::uint8_t>(std::lround(oa * 255.f));
      }
    }
  }
}

}  // namespace

engine::SpritePtr PaintedPicture(const AnimalConfig& animal,
                                 const std::vector<engine::Color>& colors) {
  const engine::SpritePtr& full = animal.FullSprite();
  if (!full) return nullptr;
  const int w = static_cast<int>(full->PictureSize().x);
  const int h = static_cast<int>(full->PictureSize().y);
  if (w <= 0 || h <= 0) return nullptr;
  std::vector<PaintedPart> parts;
  std::size_t n = 0;
  for (const AnimalPartConfig& part : animal.PartConfigs()) {
    const engine::SpritePtr& sprite = part.PaintSprite() ? part.PaintSprite() : part.Sprite();
    if (!part.Sprite() || !sprite || !sprite->texture) continue;
    const engine::Color c = n < colors.size() ? colors[n] : engine::Color::White();
    ++n;
    // The part's position is its centre from the picture's lower-left corner, y up.
    const float pw = sprite->region.width, ph = sprite->region.height;
    parts.push_back({sprite, c, static_cast<int>(std::lround(part.Position().x - pw * 0.5f)),
                     static_cast<int>(std::lround(h - part.Position().y - ph * 0.5f))});
  }
  // Painted when first shown, not when the animal is finished: a run that never draws it (a
  // headless one) never paints it, and a renderer that took its copy may let the pixels go.
  auto paint = [parts = std::move(parts), w, h](std::vector<std::uint8_t>& rgba, std::string&) {
    Paint(parts, w, h, rgba);
    return true;
  };
  return engine::Sprite::FromTexture(
      engine::Texture::CreateLazy(w, h, std::move(paint), animal.AnimalId() + " painted"),
      animal.AnimalId() + " painted");
}

}  // namespace game
