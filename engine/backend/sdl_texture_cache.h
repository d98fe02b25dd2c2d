// SdlTextureCache: the SDL textures of pictures, one per texture id and material. Materials are
// precomputed variants (silhouette: black with the picture's alpha; white fill: white with the
// picture's alpha). Once SDL holds a picture, the texture's own pixels are dropped (they decode
// again when another variant or a scaled copy is needed). A texture no drawn frame has used for
// kUnusedFramesBeforeFree drawn frames is freed. Each picture's reach from its centre (how far its
// visible pixels go) is measured once, when it is uploaded. When the renderer draws pictures into
// the window's pixels itself, a picture is held as its pixels until it is drawn the way only SDL
// draws (turned, mirrored, as triangles, stretched past the window's edge); from then on SDL
// holds it instead.
#pragma once

#include "engine/render/draw_list.h"

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {

/// A cached texture that no drawn frame has used for this many drawn frames is freed.
inline constexpr long kUnusedFramesBeforeFree = 120;
/// A large one (kLargePictureBytes or more: a background, the boards, the rays, a finished
/// animal's copies) goes after this many: it would otherwise still be held for two seconds
/// beside what the next moment brings (the finished animal beside the location's celebration).
inline constexpr long kUnusedFramesBeforeFreeLarge = 30;
inline constexpr std::size_t kLargePictureBytes = std::size_t{1} << 20;

/// True when a cached picture or copy of `bytes`, last used in drawn frame `lastUsed`, has gone
/// unused long enough in drawn frame `frame` to be freed.
constexpr bool UnusedLongEnough(long frame, long lastUsed, std::size_t bytes) {
  return frame - lastUsed >
         (bytes >= kLargePictureBytes ? kUnusedFramesBeforeFreeLarge : kUnusedFramesBeforeFree);
}

/// An SDL texture made from straight-alpha RGBA pixels, alpha-blended; sampled nearest on SDL's
/// software renderer (smooth scaling there stretches through temporary surfaces), else linearly.
/// Null (and a warning naming the picture) when SDL refuses. On the software renderer `opaque`
/// pixels (every alpha 255) are stored as the window's are when it has no alpha channel, so
/// copying them is a row copy.
SDL_Texture* UploadPixels(SDL_Renderer* renderer, bool software, const Texture& texture,
                          const std::uint8_t* rgba, int w, int h, bool opaque = false);
/// The same on SDL's software renderer from pixels already in the window's order (ARGB8888,
/// straight alpha, w a row): a scaled copy, made in that order.
SDL_Texture* UploadWindowPixels(SDL_Renderer* renderer, const Texture& texture,
                                const std::uint32_t* argb, int w, int h, bool opaque);

/// True when opaque pictures are stored as the window's pixels are (its surface has no alpha
/// channel): how UploadPixels stores them on the software renderer.
bool OpaqueInWindowFormat(SDL_Renderer* renderer);

class SdlTextureCache {
 public:
  /// A picture held as its pixels: ARGB8888, straight alpha, `w` x `h`.
  struct Held {
    const std::uint32_t* pixels = nullptr;
    int w = 0, h = 0;
  };

  /// `renderer` must outlive this object. `keepPixels`: pictures are held as pixels, and as SDL
  /// textures (instead) once Get() asks for one.
  SdlTextureCache(SDL_Renderer* renderer, bool software, bool keepPixels = false)
      : renderer_(renderer), software_(software), keepPixels_(keepPixels) {}
  ~SdlTextureCache() { FreeAll(); }
  SdlTextureCache(const SdlTextureCache&) = delete;
  SdlTextureCache& operator=(const SdlTextureCache&) = delete;

  /// The texture for the picture in the material, uploaded on first use; null when the picture
  /// has no pixels or SDL refused. Marks it used in drawn frame `frame`.
  SDL_Texture* Get(const Texture& texture, Material material, long frame);
  /// With `keepPixels`: the picture's pixels in the material, held on first use; nothing when
  /// the picture has none or SDL holds it instead. Marks it used in drawn frame `frame`.
  std::optional<Held> Pixels(const Texture& texture, Material material, long frame);
  /// True when SDL (or, with `keepPixels`, this cache) holds the picture in the material already.
  bool Holds(const Texture& texture, Material material) const;
  /// How far from the picture's centre, in its pixels, its visible pixels reach (to their far
  /// corners; 0: none is visible); nothing while SDL does not hold the picture. A round picture
  /// turned on screen touches no more than this circle.
  std::optional<float> Reach(const Texture& texture) const;
  /// Frees the textures unused long enough (UnusedLongEnough).
  void FreeUnused(long frame);
  void FreeAll();
  int Count() const { return static_cast<int>(cache_.size()); }
  /// Textures made and freed so far.
  long Changes() const { return changes_; }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    std::vector<std::uint32_t> pixels;  // with keepPixels_
    int w = 0, h = 0;
    long lastUsed = 0;
    float reach = 0.f;
  };

  /// The picture's entry, made on first use (uploaded, or held as pixels); null when it cannot be.
  Entry* Find(const Texture& texture, Material material, long frame);

  SDL_Renderer* renderer_;
  bool software_;
  bool keepPixels_;
  std::unordered_map<std::uint64_t, Entry> cache_;
  long changes_ = 0;
};

}  // namespace engine
