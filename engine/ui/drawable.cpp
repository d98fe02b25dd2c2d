/*
 * Holds the geometry that drawables share: a rectangle goes through the local-to-world matrix to
 * become a quad, and a screen point goes back through the inverse to be tested against the
 * rectangle.
 */
#include "engine/ui/drawable.h"

#include "engine/core/scene_object.h"

namespace engine {

Color Drawable::DrawColor() const {
  return {color_.r * stateTint_.r, color_.g * stateTint_.g, color_.b * stateTint_.b,
          color_.a * stateTint_.a};
}

bool Drawable::HitTest(Vec2 screenPoint, const Mat2D& world, const Rect& localRect) const {
  // A collapsed rectangle (scale 0) covers nothing; its inverse is meaningless.
  if (world.a * world.d - world.b * world.c == 0.f) return false;
  return localRect.Contains(world.Inverse().Apply(screenPoint));
}

// Calls the virtual overload, so a subclass's own test applies here too.
bool Drawable::HitTest(Vec2 screenPoint) const {
  const Transform& t = GetTransform();
  return HitTest(screenPoint, t.LocalToWorld(), t.LocalRect());
}

void Drawable::AppendRectQuad(DrawList& list, const Mat2D& world, Rect r, const Texture* texture,
                              Rect uv, Color tint, Material material) {
  DrawQuad q;
  q.texture = texture;
  q.uv = uv;
  // The corners go round from the rectangle's origin: bottom-left, top-left, top-right,
  // bottom-right in local space, where y points up.
  q.corners[0] = world.Apply({r.x, r.y});
  q.corners[1] = world.Apply({r.x, r.y + r.height});
  q.corners[2] = world.Apply({r.x + r.width, r.y + r.height});
  q.corners[3] = world.Apply({r.x + r.width, r.y});
  q.tint = tint;
  q.material = material;
  list.quads.push_back(q);
}

}  // namespace engine
