// SdlScaledCopies: on SDL's software renderer, an upright rectangle shown at another size than
// its picture's (the game lays out at 1920x1080 whatever the window) is drawn from a copy scaled
// once to its size on screen, so each frame is a 1:1 blend instead of SDL's scaled blend; a fully
// opaque copy is copied without blending. A picture whose size keeps changing (a scale animation)
// is stretched by SDL until its size has been the same for two drawn frames in a row, so
// animations do not make a copy per frame. A size near a copy the picture has (within
// kNearSizeShare of it each way: a character breathing or bouncing around its rest, a picture
// sliding by fractions of a pixel and covering a pixel more or fewer as it goes) is drawn from
// that copy until it has held for kNeighbourSizeFrames drawn frames in a row: 1:1 without its
// last column or row when the copy is a pixel wider or taller, else (a size of
// kStretchedNearBytes or more) stretched to the size, each pixel the copy's pixel under its
// centre (sizes within a few percent of each other sample rows and columns at most half a pixel
// from where a copy of their own has them). So an animation around a rest makes no copy at each
// size it passes, each decoding the picture again; a size that holds gets its own copy, one such
// copy a frame. Copies are cached by texture id, material, region, mirroring and size, and freed
// like the other textures (sdl_texture_cache.h). When the renderer draws copies into the window's
// pixels itself (sdl_blend_rows.h), a copy is held as its pixels and SDL gets no texture of it; an
// opaque picture shown at exactly twice its pixels across and down (a 1920x1080 background in a
// 3840x2160 window) holds no copy at all then: its region is held at 1:1 and the renderer
// samples the copy's pixels from it as it draws (DoubledRow), a quarter of the memory.
#pragma once

#include "engine/backend/sdl_copy_sizes.h"
#include "engine/render/draw_list.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {

/// The screen pixels (SDL's rows from the top) whose centres an upright quad covers, its list
/// coordinates scaled by sx, sy; nothing when the quad is not an upright rectangle. A rectangle
/// of width or height 0 covers no pixel centre.
std::optional<SDL_Rect> UprightPixels(const DrawQuad& q, float sx, float sy, float listH);

/// Drawn frames in a row a size near an existing copy's waits for a copy of its own.
inline constexpr long kNeighbourSizeFrames = 60;
/// How near: each side within this share of its length (at least a pixel) of the copy's.
inline constexpr double kNearSizeShare = 0.03;
/// Sizes of fewer bytes stand in only for a size a pixel under theirs (1:1, cropped): one such
/// copy per size is cheap to hold, and drawing 1:1 from it is cheaper than stretching another.
inline constexpr std::size_t kStretchedNearBytes = std::size_t{256} << 10;

class SdlScaledCopies {
 public:
  struct Copy {
    SDL_Texture* texture = nullptr;         ///< SDL's copy, or
    const std::uint32_t* pixels = nullptr;  ///< the copy's own: ARGB8888, dst.w a row at least
    int pitch = 0;                          ///< pixels from one row of `pixels` to the next
    SDL_Rect dst{};                         ///< where it goes
    int srcW = 0, srcH = 0;  ///< the copy's pixels from its top-left corner shown on `dst`
    bool opaque = false;     ///< every pixel has alpha 255
    bool cropped = false;    ///< a copy a pixel wider or taller than `dst`, drawn without the rest
    /// A copy near `dst`'s size stretched to it (srcW x srcH, the whole copy, onto `dst`).
    bool stretched = false;
    /// Set for a copy held as its picture's region at 1:1 (`pixels`, `doubled.w` x `doubled.h`,
    /// `pitch` a row): the copy's pixels are DoubledRow's of it (sdl_blend_rows.h).
    struct Doubled {
      int w = 0, h = 0;
    } doubled;
  };

  /// `renderer` must outlive this object. `keepPixels`: copies are held as pixels for the
  /// renderer to draw itself, else as SDL textures.
  SdlScaledCopies(SDL_Renderer* renderer, bool keepPixels)
      : renderer_(renderer), keepPixels_(keepPixels) {}
  ~SdlScaledCopies() { FreeAll(); }
  SdlScaledCopies(const SdlScaledCopies&) = delete;
  SdlScaledCopies& operator=(const SdlScaledCopies&) = delete;

  /// The copy for an upright, resized picture in drawn frame `frame`; nothing when the quad is
  /// not such a picture or its size is still changing (it is drawn the usual way).
  std::optional<Copy> For(const DrawQuad& q, float sx, float sy, float listH, long frame);
  /// Frees copies unused long enough (UnusedLongEnough) and size history unused since
  /// `frame - kUnusedFramesBeforeFree`.
  void FreeUnused(long frame);
  void FreeAll();
  int Count() const { return static_cast<int>(copies_.size()); }
  /// Copies made and freed so far.
  long Changes() const { return changes_; }
  /// Bytes of pixels the copies held as pixels hold right now.
  std::size_t PixelBytes() const;
  /// True when some copy of the picture is held.
  bool HoldsAnyOf(std::uint64_t textureId) const;

 private:
  // A picture's region shown upright at a size: which scaled copy.
  using Key = CopyKey;
  struct Entry {
    SDL_Texture* texture = nullptr;
    std::vector<std::uint32_t> pixels;  // w x h when held as pixels
    int w = 0;
    int doubledH = 0;  // rows of the picture's region held in place of a copy at twice its size
    long lastUsed = 0;
    bool opaque = false;
  };
  using Copies = std::unordered_map<Key, Entry, CopyKeyHash>;

  /// The copy of the quad's region, mirrored by `flip` (1 across, 2 up and down), at `dst`'s
  /// size, or one near that size to draw in its place (its key in `from`).
  const Entry* Lookup(const DrawQuad& q, int flip, const SDL_Rect& dst, long frame, Key& from);
  /// The copy of the key's region to draw at the key's size while that size waits for one of
  /// its own: one a pixel wider, taller or both, else (with `stretch`) the nearest within
  /// kNearSizeShare that holds its own pixels.
  Copies::iterator Near(const Key& key, bool stretch);

  SDL_Renderer* renderer_;
  bool keepPixels_;
  Copies copies_;
  long changes_ = 0;
  long restCopyFrame_ = -1;  // the drawn frame that last made a copy a cropped one stood in for
  CopySizeHistory seen_;     // sizes and regions without a copy
};

}  // namespace engine
