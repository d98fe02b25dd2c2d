// SdlTurnedCopies: on SDL's software renderer, a turned picture is turned here from its own
// pixels or a copy of them, straight into every changed box it crosses when the renderer draws
// into the window's pixels itself, else into a texture over just the screen pixels it can touch,
// which SDL then blends 1:1. SDL would stretch the whole picture and turn it into a new surface
// of its turned square in every box, every frame (the celebration's spinning rays: a turned
// square twice the area of the round picture, made and freed per box), and it would need the
// picture's own texture beside them.
//
// A picture shown at its pixels or fewer is first scaled to its size on screen (smoothly, as the
// other scaled copies are; kept while it is used); the copy is made once the size has held for
// two drawn frames (a region new to the screen is taken to stand still), so a picture that
// shrinks while it turns is stretched by SDL until it settles. A picture shown larger than its
// pixels is turned from its region's own pixels at any size, the scale folded into where each
// screen pixel reads: a copy at its size would hold more than the picture. Either way every
// screen pixel takes the pixel under its centre, as SDL's own turning samples the nearest pixel.
#pragma once

#include "engine/backend/frame_changes.h"
#include "engine/backend/sdl_copy_sizes.h"
#include "engine/render/draw_list.h"

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {

/// A circle on screen (pixels, rows from the top) that holds everything a picture can touch.
struct ScreenCircle {
  double cx = 0, cy = 0, r = 0;
  bool operator==(const ScreenCircle&) const = default;
  /// The pixels of the square around it.
  PixelBox Bounds() const {
    return {static_cast<int>(std::floor(cx - r)), static_cast<int>(std::floor(cy - r)),
            static_cast<int>(std::ceil(cx + r)), static_cast<int>(std::ceil(cy + r))};
  }
};

/// The circle on screen that holds every pixel a turned or sheared quad of a whole picture can
/// touch, from how far the picture's visible pixels reach from its centre (a round picture's
/// corners are empty); nothing when the quad shows only a region of its picture.
std::optional<ScreenCircle> ReachCircle(const DrawQuad& q, float reach, float sx, float sy,
                                        float listH);

class SdlTurnedCopies {
 public:
  /// A quad turned into a texture: blend `texture` 1:1 at `dst`.
  struct Turned {
    SDL_Texture* texture = nullptr;
    SDL_Rect dst{};
  };
  /// Takes `n` turned pixels (ARGB8888, straight alpha) for the screen row `y` from `x` on.
  using RowSink = std::function<void(int x, int y, const std::uint32_t* pixels, int n)>;

  /// `renderer` must outlive this object. `intoTarget`: the renderer draws into the target's
  /// pixels and takes turned pixels from TurnInto(); else Get() turns them into a texture.
  SdlTurnedCopies(SDL_Renderer* renderer, bool intoTarget)
      : renderer_(renderer), intoTarget_(intoTarget) {}
  ~SdlTurnedCopies() { FreeAll(); }
  SdlTurnedCopies(const SdlTurnedCopies&) = delete;
  SdlTurnedCopies& operator=(const SdlTurnedCopies&) = delete;

  /// Readies the quad (not mirrored), a turned rectangle `width` x `height` pixels on screen,
  /// over the screen pixels `box` (those it can touch; narrowed here to the circle a whole round
  /// picture reaches), in drawn frame `frame`; returns its slot for Get() or TurnInto(), nothing
  /// while the size of a copy is still changing, for a copy far larger than the screen, or when
  /// the picture has no pixels. Nothing is turned until it is asked for.
  std::optional<int> Prepare(const DrawQuad& q, int width, int height, PixelBox& box, float sx,
                             float sy, float listH, long frame);
  /// Without `intoTarget`: the slot's texture, turned now if this frame has not turned it yet.
  std::optional<Turned> Get(int slot);
  /// With `intoTarget`: turns the slot's pixels inside `area` (screen pixels) and hands them to
  /// `put` run by run; every pixel of the area outside the runs is clear. The same pixels as
  /// the slot's texture holds there.
  void TurnInto(int slot, const SDL_Rect& area, const RowSink& put);

  /// Frees copies unused long enough (UnusedLongEnough, sdl_texture_cache.h) and the slots of
  /// turned pixels unused since `frame - kUnusedFramesBeforeFree`.
  void FreeUnused(long frame);
  void FreeAll();
  /// Scaled copies held right now.
  int Count() const { return static_cast<int>(sources_.size()); }
  /// True when some copy of the picture is held.
  bool HoldsAnyOf(std::uint64_t textureId) const;
  /// Copies made and freed so far.
  long Changes() const { return changes_; }

 private:
  using Key = CopyKey;  // never mirrored: flip is 0
  struct Source {
    // The key's w x h, or the region's own size for a key at no size; SDL's ARGB8888, straight
    // alpha.
    std::vector<std::uint32_t> pixels;
    std::optional<float> reach;  // of the whole picture, when the region is all of it
    long lastUsed = 0;
  };
  // Where a screen pixel's centre falls in the copy: copy x and y at the box's first pixel
  // centre and their steps per pixel across and down.
  struct Mapping {
    double u0 = 0, v0 = 0, dudx = 0, dvdx = 0, dudy = 0, dvdy = 0;
    bool operator==(const Mapping&) const = default;
  };
  struct Slot {
    const Source* source = nullptr;
    int w = 0, h = 0;  // the copy's size
    SDL_Rect dst{};
    Mapping map;
    std::optional<ScreenCircle> round;
    std::vector<std::uint32_t> pixels;  // dst.w x dst.h, turned, for the texture
    SDL_Texture* texture = nullptr;
    int texW = 0, texH = 0;
    bool drawnWith = false;  // the texture holds what these say
    const Source* drawnSource = nullptr;
    Mapping drawnMap;
    std::optional<ScreenCircle> drawnRound;
    SDL_Rect drawnDst{};
    long lastUsed = 0;
  };

  // The pixels of a row of a slot that fall inside its copy (and its round reach), from `lo` to
  // `hi`, and where pixel `x` of them reads: (u + du * (x - first), v + dv * (x - first)) >> 16.
  struct Run {
    int lo = 0, hi = -1, first = 0;
    std::int32_t u = 0, v = 0, du = 0, dv = 0;
  };

  const Source* SourceFor(const DrawQuad& q, const Key& key, long frame);
  /// The run of turned pixels in row `y` of the slot (counted from its top); none: hi < lo.
  static Run RowRun(const Slot& slot, int y);
  void Turn(Slot& slot);
  /// Puts the slot's turned pixels in its SDL texture (made or grown as needed).
  bool Upload(Slot& slot);

  SDL_Renderer* renderer_;
  bool intoTarget_;
  std::vector<std::uint32_t> row_;  // a run turned for TurnInto
  std::unordered_map<Key, Source, CopyKeyHash> sources_;
  CopySizeHistory seen_;     // sizes and regions without a copy
  std::vector<Slot> slots_;  // reused frame to frame in order of use
  long frame_ = -1;
  std::size_t used_ = 0;  // slots used this frame
  long changes_ = 0;
};

}  // namespace engine
