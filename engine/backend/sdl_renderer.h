// SdlRenderer: draws a draw list through an SDL_Renderer with SDL_RenderGeometry.
//
// Each quad is two triangles; consecutive quads with the same texture and clip go to SDL in one
// call. On SDL's software renderer, quads that are upright rectangles are copied as rectangles
// instead: its rectangle blits are faster than its triangles and hit exactly the pixels whose
// centres the quad covers, as the engine's software renderer does. Turned rectangles become
// rotated copies there, since its triangles blend through a slow per-pixel path. Materials are
// precomputed texture variants (silhouette: black with the picture's alpha; white fill: white with
// the picture's alpha), so every quad is a plain tinted, alpha-blended textured quad. SDL textures
// are cached by texture id and material and freed once no frame has used them for a while.
//
// On the software renderer an upright rectangle shown at another size than its picture's (the
// game lays out at 1920x1080 whatever the window) is drawn from a copy scaled once to its size on
// screen (bilinear, in premultiplied alpha, like the engine's software renderer), so each frame
// is a 1:1 blend instead of SDL's scaled blend; a fully opaque copy is copied without blending.
// A picture whose size keeps changing (a scale animation) is stretched by SDL until its size has
// been the same for two drawn frames in a row, so animations do not make a copy per frame. Scaled
// copies are cached by texture id, material, region, mirroring and size, and freed like the others.
// Once SDL holds a picture, the texture's own pixels are dropped (they decode again when another
// copy is needed). A large copy is scaled in bands of rows on several threads.
#pragma once

#include "engine/render/draw_list.h"

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class SdlRenderer {
 public:
  /// A cached texture that no drawn frame has used for this many drawn frames is freed.
  static constexpr long kUnusedFramesBeforeFree = 120;

  /// `renderer` must outlive this object. `software`: SDL's software renderer, which samples
  /// the nearest texel (smooth scaling there would stretch through temporary surfaces) and gets
  /// upright rectangles as rectangle copies; otherwise pictures are filtered linearly.
  SdlRenderer(SDL_Renderer* renderer, bool software);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  /// Clears the target and draws `list` scaled to the renderer's output size; does not present.
  /// Returns false (and logs once) when SDL refused to draw.
  bool Draw(const DrawList& list);

  /// SDL textures held right now, scaled copies included.
  int CachedTextures() const { return static_cast<int>(cache_.size() + scaled_.size()); }
  /// Scaled copies held right now (software renderer only).
  int ScaledCopies() const { return static_cast<int>(scaled_.size()); }
  /// Frees every cached SDL texture (the renderer is about to go away).
  void FreeAll();

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    long lastUsed = 0;
    bool opaque = false;  // every pixel has alpha 255 (scaled copies only)
  };
  // A picture's region shown upright at a size: which scaled copy (size 0: the region at any
  // size, for its history).
  struct ScaledKey {
    std::uint64_t texture = 0;
    Material material = Material::Default;
    int flip = 0;
    int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
    int w = 0, h = 0;  // on screen
    bool operator==(const ScaledKey&) const = default;
  };
  struct ScaledKeyHash {
    std::size_t operator()(const ScaledKey& k) const;
  };
  struct Seen {
    long since = 0;  // first of the consecutive drawn frames it was seen in
    long lastSeen = 0;
  };

  SDL_Texture* TextureFor(const Texture& texture, Material material);
  void Flush(SDL_Texture* texture);
  void SetClip(bool clipped, const SDL_Rect& rect);
  void FreeUnused();
  bool CopyRect(const DrawQuad& q, SDL_Texture* texture, SDL_Color color, float sx, float sy,
                float listH);
  bool CopyRotated(const DrawQuad& q, SDL_Texture* texture, SDL_Color color, float sx, float sy,
                   float listH);
  // Software path: the scaled copy for an upright, resized picture and where it goes; null when
  // the quad is not such a picture or its size is still changing (it is drawn the usual way).
  SDL_Texture* ScaledFor(const DrawQuad& q, float sx, float sy, float listH, SDL_Rect& dst,
                         bool& opaque);
  SDL_Texture* Upload(const Texture& texture, const std::uint8_t* rgba, int w, int h);

  SDL_Renderer* renderer_;
  bool software_;
  std::unordered_map<std::uint64_t, Entry> cache_;
  std::unordered_map<ScaledKey, Entry, ScaledKeyHash> scaled_;
  std::unordered_map<ScaledKey, Seen, ScaledKeyHash> seen_;  // sizes and regions without a copy
  long frame_ = 0;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  bool clipActive_ = false;
  SDL_Rect clipRect_{};
  bool loggedFailure_ = false;
};

}  // namespace engine
