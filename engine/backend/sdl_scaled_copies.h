// SdlScaledCopies: on SDL's software renderer, an upright rectangle shown at another size than
// its picture's (the game lays out at 1920x1080 whatever the window) is drawn from a copy scaled
// once to its size on screen, so each frame is a 1:1 blend instead of SDL's scaled blend; a fully
// opaque copy is copied without blending. A picture whose size keeps changing (a scale animation)
// is stretched by SDL until its size has been the same for two drawn frames in a row, so
// animations do not make a copy per frame. Copies are cached by texture id, material, region,
// mirroring and size, and freed like the other textures (sdl_texture_cache.h).
#pragma once

#include "engine/render/draw_list.h"

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <unordered_map>

namespace engine {

/// The screen pixels (SDL's rows from the top) whose centres an upright quad covers, its list
/// coordinates scaled by sx, sy; nothing when the quad is not an upright rectangle. A rectangle
/// of width or height 0 covers no pixel centre.
std::optional<SDL_Rect> UprightPixels(const DrawQuad& q, float sx, float sy, float listH);

class SdlScaledCopies {
 public:
  struct Copy {
    SDL_Texture* texture = nullptr;
    SDL_Rect dst{};       ///< where it goes, 1:1
    bool opaque = false;  ///< every pixel has alpha 255
  };

  /// `renderer` must outlive this object.
  explicit SdlScaledCopies(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SdlScaledCopies() { FreeAll(); }
  SdlScaledCopies(const SdlScaledCopies&) = delete;
  SdlScaledCopies& operator=(const SdlScaledCopies&) = delete;

  /// The copy for an upright, resized picture in drawn frame `frame`; nothing when the quad is
  /// not such a picture or its size is still changing (it is drawn the usual way).
  std::optional<Copy> For(const DrawQuad& q, float sx, float sy, float listH, long frame);
  /// Frees copies (and size history) unused since `frame - kUnusedFramesBeforeFree`.
  void FreeUnused(long frame);
  void FreeAll();
  int Count() const { return static_cast<int>(copies_.size()); }
  /// True when some copy of the picture is held.
  bool HoldsAnyOf(std::uint64_t textureId) const;

 private:
  // A picture's region shown upright at a size: which scaled copy (size 0: the region at any
  // size, for its history).
  struct Key {
    std::uint64_t texture = 0;
    Material material = Material::Default;
    int flip = 0;
    int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
    int w = 0, h = 0;  // on screen
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  struct Entry {
    SDL_Texture* texture = nullptr;
    long lastUsed = 0;
    bool opaque = false;
  };
  struct Seen {
    long since = 0;  // first of the consecutive drawn frames it was seen in
    long lastSeen = 0;
  };

  /// The copy of the quad's region, mirrored by `flip` (1 across, 2 up and down), at w x h.
  std::optional<Entry> Lookup(const DrawQuad& q, int flip, int w, int h, long frame);
  /// True once the size is worth a copy (see the top of this file).
  bool Settled(const Key& key, long frame);

  SDL_Renderer* renderer_;
  std::unordered_map<Key, Entry, KeyHash> copies_;
  std::unordered_map<Key, Seen, KeyHash> seen_;  // sizes and regions without a copy
};

}  // namespace engine
