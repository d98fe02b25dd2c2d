#include "game/modes/mode2/painted_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace game {

engine::SpritePtr PaintedPicture(const AnimalConfig& animal,
                                 const std::vector<engine::Color>& colors) {
  const engine::SpritePtr& full = animal.FullSprite();
  if (!full) return nullptr;
  const int w = static_cast<int>(full->PictureSize().x);
  const int h = static_cast<int>(full->PictureSize().y);
  if (w <= 0 || h <= 0) return nullptr;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4, 0);
  std::size_t n = 0;
  for (const AnimalPartConfig& part : animal.PartConfigs()) {
    const engine::SpritePtr& sprite = part.PaintSprite() ? part.PaintSprite() : part.Sprite();
    if (!part.Sprite() || !sprite || !sprite->texture) continue;
    const engine::Color c = n < colors.size() ? colors[n] : engine::Color::White();
    ++n;
    // A part picture decoded only for this painting is let go again afterwards, so painting every
    // animal of every location does not keep every part's pixels.
    const bool decodedBefore = sprite->texture->HasPixels();
    const std::vector<std::uint8_t>& px = sprite->texture->Pixels();
    if (px.empty()) continue;
    const int pw = static_cast<int>(sprite->region.width);
    const int ph = static_cast<int>(sprite->region.height);
    // The part's position is its centre from the picture's lower-left corner, y up.
    const int left = static_cast<int>(std::lround(part.Position().x - pw * 0.5f));
    const int top = static_cast<int>(std::lround(h - part.Position().y - ph * 0.5f));
    for (int y = 0; y < ph; ++y) {
      const int oy = top + y;
      if (oy < 0 || oy >= h) continue;
      for (int x = 0; x < pw; ++x) {
        const int ox = left + x;
        if (ox < 0 || ox >= w) continue;
        const std::size_t s =
            (static_cast<std::size_t>(sprite->region.y + y) * sprite->texture->width +
             static_cast<std::size_t>(sprite->region.x + x)) *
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
    if (!decodedBefore) sprite->texture->DropPixels();
  }
  return engine::Sprite::FromTexture(engine::Texture::Create(w, h, std::move(out)),
                                     animal.AnimalId() + " painted");
}

}  // namespace game
