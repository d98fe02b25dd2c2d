// SdlRenderer: draws a draw list through an SDL_Renderer with SDL_RenderGeometry.
//
// Each quad is two triangles; consecutive quads with the same texture and clip go to SDL in one
// call. On SDL's software renderer, quads that are upright rectangles are copied as rectangles
// instead: its rectangle blits are faster than its triangles and hit exactly the pixels whose
// centres the quad covers, as the engine's software renderer does. Turned rectangles are turned
// by the renderer itself (sdl_turned_copies.h), from a copy scaled to their size or, shown
// larger than their picture, from the picture's own pixels, since SDL's triangles blend through
// a slow per-pixel path. Every quad is a plain tinted, alpha-blended textured quad of a material
// variant.
//
// On SDL's software renderer the target keeps its pixels between frames, so a frame can be drawn
// in part: only the boxes where it differs from the frame drawn before (frame_changes.h), each
// filled with the clear colour and drawn over with the quads that touch it, clipped to it.
//
// The textures come from two caches: the pictures in their materials (sdl_texture_cache.h) and,
// on the software renderer, copies of resized upright pictures scaled to their size on screen
// (sdl_scaled_copies.h).
//
// On SDL's software renderer, given the pixels it draws into, the renderer draws the scaled and
// turned copies and the blended fills (the flash) into them itself, between SDL's own drawing,
// with the same pixels SDL's blits give but four at a time (sdl_blend_rows.h); SDL keeps the
// rest (stretched pictures, triangles, the opaque box fills).
#pragma once

#include "engine/backend/frame_changes.h"
#include "engine/backend/sdl_scaled_copies.h"
#include "engine/backend/sdl_texture_cache.h"
#include "engine/backend/sdl_turned_copies.h"
#include "engine/render/draw_list.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace engine {

class SdlRenderer {
 public:
  /// `renderer` must outlive this object. `software`: SDL's software renderer, which samples
  /// the nearest texel and gets upright rectangles as rectangle copies and resized pictures as
  /// scaled copies; otherwise pictures are filtered linearly. `target`, on the software
  /// renderer: gives the surface SDL draws into (the window's), for the renderer to draw into
  /// too; only a 32-bit one blue first (ARGB8888 or RGB888) is drawn into.
  SdlRenderer(SDL_Renderer* renderer, bool software,
              std::function<SDL_Surface*()> target = nullptr);
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  /// Draws `list` scaled to the renderer's output size; does not present. With `onlyChanges` the
  /// target must still show the last list drawn: a list that looks the same draws nothing
  /// (LastFrameChanged() says so), and on SDL's software renderer one that differs is drawn
  /// only where it does. Otherwise (and whenever that cannot be told) the target is cleared and
  /// drawn whole. Returns false when SDL has no output to draw on.
  bool Draw(const DrawList& list, bool onlyChanges = false);
  /// False when the last Draw found nothing to change on the target.
  bool LastFrameChanged() const { return changed_; }

  /// Frames drawn whole and frames drawn in part so far.
  long WholeFrames() const { return wholeFrames_; }
  long PartFrames() const { return partFrames_; }

  /// True when the renderer draws copies and blended fills into the target's pixels itself.
  bool DrawsPixels() const { return ownPixels_; }

  /// SDL textures held right now, scaled copies included.
  int CachedTextures() const { return textures_.Count() + scaled_.Count() + turned_.Count(); }
  /// Scaled copies held right now (software renderer only), those for turning included.
  int ScaledCopies() const { return scaled_.Count() + turned_.Count(); }
  /// Bytes of pixels the upright scaled copies hold right now, when the renderer draws them.
  std::size_t ScaledCopyBytes() const { return scaled_.PixelBytes(); }
  /// Frees every cached SDL texture (the renderer is about to go away).
  void FreeAll();

 private:
  // A quad of the frame with what drawing it takes, looked up once per frame.
  struct Prepared {
    const DrawQuad* quad = nullptr;
    PixelBox box;  // pixels it can touch; empty: it draws nothing
    SDL_Color color{};
    SDL_Rect clip{};  // its own clip in pixels, when it has one
    // A scaled copy, drawn 1:1 (an upright quad), or a slot of the turned copies (a turned one).
    std::optional<SdlScaledCopies::Copy> copy;
    std::optional<int> turned;
    SDL_Texture* texture = nullptr;
    // The picture as pixels, when the renderer draws pictures itself (SDL's texture only when
    // drawn the way only SDL draws).
    std::optional<SdlTextureCache::Held> held;
  };
  // The target's pixels, for this frame.
  struct Pixels {
    std::uint32_t* rows = nullptr;
    int pitch = 0;  // pixels from one row to the next
    int w = 0, h = 0;
    bool alpha = false;  // the top byte is alpha (ARGB8888), else unused (RGB888)
  };
  // Where SDL draws a turned rectangle and by how much it turns it.
  struct Turned {
    bool visible = false;  // false: too thin to show anything
    SDL_FRect dst{};
    double degrees = 0.0;
  };

  /// Decodes side by side the pictures this frame needs that SDL does not hold yet.
  void DecodeNewPictures(const DrawList& list);
  void Prepare(const DrawList& list, std::vector<QuadMark>& marks, float sx, float sy, float listH);
  /// Draws the prepared quads from `first` on, all of them or (with `area`) those touching it,
  /// clipped to it.
  void DrawPrepared(float sx, float sy, float listH, const SDL_Rect* area, std::size_t first);
  /// The last prepared quad that replaces every pixel of `area` whatever was there (an opaque
  /// copy drawn 1:1 over all of it): nothing under it needs filling or drawing there.
  std::optional<std::size_t> LastCover(const SDL_Rect& area) const;
  void Flush(SDL_Texture* texture);
  /// The target's pixels when it is one this renderer draws into, else nothing.
  std::optional<Pixels> FindPixels() const;
  // How a copy's rows go onto the target, as SDL would draw the copy tinted by a colour.
  enum class PutWay { Copy, Blend, Fade, Tinted };
  /// The way for a copy tinted by `color`, `opaque` when every alpha is 255.
  PutWay WayFor(bool opaque, SDL_Color color) const;
  /// One row of `n` pixels of such a copy onto the target's row `to`.
  void PutRow(PutWay way, std::uint32_t* to, const std::uint32_t* from, int n, bool opaque,
              SDL_Color color) const;
  /// Copies `srcW` x `srcH` pixels (`pitch` a row) to `dst` (cut to `clip`, when given) as SDL
  /// would copy them tinted by `color`: blended, or copied when `opaque` (every alpha 255);
  /// 1:1 when they are `dst`'s size, else stretched to it (the pixel under each centre).
  void PutPixels(const std::uint32_t* pixels, int pitch, int srcW, int srcH, bool opaque,
                 const SDL_Rect& dst, const SDL_Rect* clip, SDL_Color color);
  /// Turns the slot of the turned copies straight into the target (cut to `clip`, when given),
  /// tinted by `color` and blended as SDL would blend a texture of the turned pixels.
  void TurnPixels(int slot, const SDL_Rect* clip, SDL_Color color);
  /// PutPixels for a copy held as its picture's region at half its size (Copy::doubled): each
  /// row of it cut to `clip` is sampled from the region as it is drawn.
  void PutDoubled(const SdlScaledCopies::Copy& copy, const SDL_Rect* clip, SDL_Color color);
  /// Draws an upright picture held as pixels into the target as SDL would draw it (1:1 or
  /// stretched); false, drawing nothing, for a quad only SDL draws (mirrored, partly
  /// off-screen while stretched, or not upright).
  bool DrawHeld(const Prepared& p, const SdlTextureCache::Held& held, SDL_Color color,
                const SDL_Rect* clip, float sx, float sy, float listH);
  /// The picture's region `src` stretched to `dst` (inside the target) and blended, cut to
  /// `clip`, sampled and blended as SDL's software renderer does; false when SDL would read
  /// outside the picture.
  bool StretchPixels(const SdlTextureCache::Held& held, const SDL_Rect& src, const SDL_Rect& dst,
                     const SDL_Rect* clip, SDL_Color color);
  /// Fills `dst` (cut to `clip`) blended with `color`, as SDL's blended fill does.
  void FillPixels(const SDL_Rect& dst, const SDL_Rect* clip, SDL_Color color);
  /// `dst` cut to `clip` and the target: false when nothing is left.
  bool CutToTarget(const SDL_Rect& dst, const SDL_Rect* clip, SDL_Rect& out) const;
  void SetClip(bool clipped, const SDL_Rect& rect);
  bool CopyRect(const Prepared& p, SDL_Texture* texture, SDL_Color color, const SDL_Rect* clip,
                float sx, float sy, float listH);
  bool CopyRotated(const Prepared& p, SDL_Texture* texture, SDL_Color color, float sx, float sy,
                   float listH);
  /// The quad as a turned rectangle SDL can copy; nothing for any other shape.
  static std::optional<Turned> TurnedRect(const DrawQuad& q, float sx, float sy, float listH);

  SDL_Renderer* renderer_;
  bool software_;
  std::function<SDL_Surface*()> target_;
  bool ownPixels_;             // copies and blended fills are drawn into the target's pixels
  bool opaqueInWindowFormat_;  // SDL would hold opaque copies without alpha (OpaqueInWindowFormat)
  Pixels pixels_;              // this frame's, when ownPixels_
  std::vector<std::uint32_t> row_;  // a stretched or doubled row's pixels before they are blended
  SdlTextureCache textures_;
  SdlScaledCopies scaled_;
  SdlTurnedCopies turned_;
  long frame_ = 0;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  bool clipActive_ = false;
  SDL_Rect clipRect_{};
  bool loggedFailure_ = false;
  std::vector<Prepared> prepared_;
  // The frame the target shows: its quads' marks, size and clear colour.
  std::vector<QuadMark> lastMarks_;
  int lastW_ = 0, lastH_ = 0;
  Color lastClear_;
  bool lastValid_ = false;
  bool changed_ = false;
  long wholeFrames_ = 0;
  long partFrames_ = 0;
  long lastChanges_ = 0;  // pictures and copies made and freed as of the last frame drawn
};

}  // namespace engine
