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

  /// SDL textures held right now.
  int CachedTextures() const { return static_cast<int>(cache_.size()); }
  /// Frees every cached SDL texture (the renderer is about to go away).
  void FreeAll();

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    long lastUsed = 0;
  };

  SDL_Texture* TextureFor(const Texture& texture, Material material);
  void Flush(SDL_Texture* texture);
  void SetClip(bool clipped, const SDL_Rect& rect);
  void FreeUnused();
  bool CopyRect(const DrawQuad& q, SDL_Texture* texture, SDL_Color color, float sx, float sy,
                float listH);
  bool CopyRotated(const DrawQuad& q, SDL_Texture* texture, SDL_Color color, float sx, float sy,
                   float listH);

  SDL_Renderer* renderer_;
  bool software_;
  std::unordered_map<std::uint64_t, Entry> cache_;
  long frame_ = 0;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  bool clipActive_ = false;
  SDL_Rect clipRect_{};
  bool loggedFailure_ = false;
};

}  // namespace engine
