// The draw list: what one frame shows, as textured quads in back-to-front order. The UI builds it;
// the software renderer and the window backend draw it and must give the same picture.
#pragma once

#include "engine/core/math.h"
#include "engine/core/sprite.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

/// How a quad's colour comes from its texture.
enum class Material : std::uint8_t {
  Default,     ///< texture colour times tint
  Silhouette,  ///< flat black (times tint's alpha) from the texture's alpha
  WhiteFill,   ///< flat white (times tint) from the texture's alpha
};

struct DrawQuad {
  const Texture* texture = nullptr;  ///< null: a flat quad of `tint`
  Rect uv;                           ///< source region in texture pixels, from the top-left
  /// Screen pixels (origin bottom-left, y up): the quad's corners bottom-left, top-left,
  /// top-right, bottom-right, which map to the region's corners in the same order.
  Vec2 corners[4];
  Color tint;
  Material material = Material::Default;
  /// When set, only the part of the quad inside `clip` (screen pixels, axis-aligned) is drawn.
  bool clipped = false;
  Rect clip;

  /// The smallest upright rectangle holding the four corners.
  Rect Bounds() const { return Rect::Around(corners); }

  /// False for a quad no renderer can draw: a corner or the clip not a finite number, or a corner
  /// beyond 1e7 pixels (a scale of 1e30, a curve overshooting to infinity). Such quads draw
  /// nothing rather than overflow the pixel arithmetic.
  bool InReach() const {
    constexpr float kFar = 1e7f;
    for (const Vec2& c : corners)
      if (!(std::fabs(c.x) <= kFar && std::fabs(c.y) <= kFar)) return false;
    return !clipped || (std::isfinite(clip.x) && std::isfinite(clip.y) &&
                        std::isfinite(clip.width) && std::isfinite(clip.height));
  }
};

struct DrawList {
  int width = 0;  ///< screen pixels
  int height = 0;
  Color clear{0.f, 0.f, 0.f, 1.f};
  std::vector<DrawQuad> quads;
  /// Textures referenced by quads stay alive while the list exists.
  std::vector<std::shared_ptr<const Texture>> keepAlive;
};

}  // namespace engine
