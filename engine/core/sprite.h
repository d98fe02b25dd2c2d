// Pictures as the engine holds them: a decoded texture and a sprite that is a region of one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

/// Decoded picture: 8-bit RGBA, straight (not premultiplied) alpha, rows top to bottom.
struct Texture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  ///< width * height * 4 bytes
  std::string name;                ///< resource path it came from, for logs
  std::uint64_t id = 0;            ///< unique per texture in the process; backends key caches on it

  /// Makes a texture with a fresh id.
  static std::shared_ptr<Texture> Create(int width, int height, std::vector<std::uint8_t> rgba,
                                         std::string name = {});
};

/// A region of a texture. Immutable once made; shared by everything that shows it.
struct Sprite {
  std::shared_ptr<const Texture> texture;
  Rect region;  ///< pixels, from the texture's top-left corner
  std::string name;

  /// Size in pixels of the region: what "set native size" gives an image.
  Vec2 NativeSize() const { return region.Size(); }
  /// Whole-texture sprite.
  static std::shared_ptr<const Sprite> FromTexture(std::shared_ptr<const Texture> texture,
                                                   std::string name = {});
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
