/*
 * Draws a sprite, or a flat rectangle without one, as a single quad, fitting the rectangle to the
 * picture first when the aspect ratio is kept.
 */
#include "engine/ui/image.h"

#include "engine/core/scene_object.h"

namespace engine {

void Image::SizeToPicture() {
  if (!sprite_) return;
  GetTransform().SetSize(sprite_->PictureSize());
}

Rect Image::DrawRect(Rect r) const {
  if (!keepAspect_ || !sprite_) return r;
  const Vec2 native = sprite_->PictureSize();
  if (native.x <= 0.f || native.y <= 0.f || r.width <= 0.f || r.height <= 0.f) return r;
  // The smaller ratio fits both axes: a 200 x 100 sprite in a 100 x 100 rectangle gets a scale of
  // 0.5 and covers 100 x 50 in the middle.
  const float scale = std::min(r.width / native.x, r.height / native.y);
  const Vec2 size = native * scale;
  const Vec2 c = r.Center();
  return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
}

Rect Image::PictureRect() const { return DrawRect(GetTransform().LocalRect()); }

void Image::AppendQuads(DrawList& list, const Mat2D& world) const {
  const Color tint = DrawColor();
  if (tint.a <= 0.f) return;  // invisible, but still a hit-test target
  const Rect rect = DrawRect(GetTransform().LocalRect());
  if (sprite_ && sprite_->texture) {
    // The quad is given a raw texture pointer, so the list holds a reference as well. Testing the
    // last entry avoids repeats when neighbouring images share a texture.
    if (list.keepAlive.empty() || list.keepAlive.back() != sprite_->texture)
      list.keepAlive.push_back(sprite_->texture);
    AppendRectQuad(list, world, rect, sprite_->texture.get(), sprite_->region, tint, material_);
  } else {
    AppendRectQuad(list, world, rect, nullptr, {}, tint, material_);
  }
}

}  // namespace engine
