// SdlRenderer: draws a draw list through an SDL_Renderer with SDL_RenderGeometry.
//
// Each quad is two triangles; consecutive quads with the same texture and clip go to SDL in one
// call. On SDL's software renderer, quads that are upright rectangles are copied as rectangles
// instead: its rectangle blits are faster than its triangles and hit exactly the pixels whose
// centres the quad covers, as the engine's software renderer does. Turned rectangles become
// rotated copies there, since its triangles blend through a slow per-pixel path. Every quad is a
// plain tinted, alpha-blended textured quad of a material variant.
//
// The textures come from two caches: the pictures in their materials (sdl_texture_cache.h) and,
// on the software renderer, copies of resized upright pictures scaled to their size on screen
// (sdl_scaled_copies.h).
#pragma once

#include "engine/backend/sdl_scaled_copies.h"
#include "engine/backend/sdl_texture_cache.h"
#include "engine/render/draw_list.h"

#include <SDL.h>

#include <vector>

namespace engine {

class SdlRenderer {
 public:
  /// `renderer` must outlive this object. `software`: SDL's software renderer, which samples
  /// the nearest texel and gets upright rectangles as rectangle copies and resized pictures as
  /// scaled copies; otherwise pictures are filtered linearly.
  SdlRenderer(SDL_Renderer* renderer, bool software);
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  /// Clears the target and draws `list` scaled to the renderer's output size; does not present.
  /// Returns false (and logs once) when SDL refused to draw.
  bool Draw(const DrawList& list);

  /// SDL textures held right now, scaled copies included.
  int CachedTextures() const { return textures_.Count() + scaled_.Count(); }
  /// Scaled copies held right now (software renderer only).
  int ScaledCopies() const { return scaled_.Count(); }
  /// Frees every cached SDL texture (the renderer is about to go away).
  void FreeAll();

 private:
  void Flush(SDL_Texture* texture);
  void SetClip(bool clipped, const SDL_Rect& rect);
  bool CopyRect(const DrawQuad& q, SDL_Texture* texture, SDL_Color color, float sx, float sy,
                float listH);
  bool CopyRotated(const DrawQuad& q, SDL_Texture* texture, SDL_Color color, float sx, float sy,
                   float listH);

  SDL_Renderer* renderer_;
  bool software_;
  SdlTextureCache textures_;
  SdlScaledCopies scaled_;
  long frame_ = 0;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  bool clipActive_ = false;
  SDL_Rect clipRect_{};
  bool loggedFailure_ = false;
};

}  // namespace engine
