// Pictures as the engine holds them: a texture (decoded on first use) and a sprite that is a
// region of one.
#pragma once

#include "engine/core/math.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

/// A picture: 8-bit RGBA, straight (not premultiplied) alpha, rows top to bottom. Its size is
/// known at once; a texture made with a decoder decodes its pixels on first use and may let them
/// go again (DropPixels) to be decoded anew on the next use. Pixels() and DropPixels() may be
/// called from any thread, but a reference from Pixels() is only good until the next
/// DropPixels(), so whoever drops pixels must be the only reader at that time (the renderers
/// run on the main thread).
struct Texture {
  /// What the decoded pictures alive at once may take (decoded once and not yet destroyed: a
  /// renderer holds its own copy of what it drew). A picture that would pass it is refused with
  /// one error and shows as transparent; the game goes on. Four times what playing all of the
  /// game's own content needs.
  static constexpr std::size_t kDecodedBytesBudget = std::size_t{1} << 30;

  /// Fills `rgba` with width * height * 4 bytes; false with `error` set when it cannot.
  using Decoder = std::function<bool(std::vector<std::uint8_t>& rgba, std::string& error)>;

  int width = 0;
  int height = 0;
  std::string name;      ///< resource path it came from, for logs
  std::uint64_t id = 0;  ///< unique per texture in the process; backends key caches on it

  /// Makes a texture from decoded pixels, with a fresh id. Its pixels are never dropped.
  static std::shared_ptr<Texture> Create(int width, int height, std::vector<std::uint8_t> rgba,
                                         std::string name = {});
  /// Makes a texture of a known size whose pixels `decode` makes when first needed.
  static std::shared_ptr<Texture> CreateLazy(int width, int height, Decoder decode,
                                             std::string name = {});

  /// The pixels, decoded now when they are not at hand. A picture that fails to decode logs one
  /// error naming it and gives no pixels (an empty vector), so it costs no memory; renderers draw
  /// nothing for it.
  const std::vector<std::uint8_t>& Pixels() const;
  /// A copy of the pixels that leaves the texture as it was: one holding its pixels copies them,
  /// one that is not decodes a copy of its own without keeping it. For a picture made from other
  /// pictures on any thread, where letting go of pixels afterwards could pull them from under a
  /// reader. Empty when the picture cannot be decoded (the error is logged by Pixels() only).
  std::vector<std::uint8_t> PixelsCopy() const;
  /// True when the pixels are decoded and held right now.
  bool HasPixels() const;
  /// Frees the decoded pixels of a texture that can decode them again; no effect otherwise, and
  /// none while its pixels are kept (KeepPixels).
  void DropPixels() const;
  /// While kept, DropPixels() leaves the pixels in place: for a large picture drawn at a run of
  /// new sizes in a few frames (the curtain's drapes as they slide in), whose every copy would
  /// otherwise decode it again. Ending the keep drops them.
  void KeepPixels(bool keep) const;
  /// Bytes of decoded pixels held right now.
  std::size_t PixelBytes() const;

  /// Bytes counted against the budget now, by every decoded texture alive.
  static std::size_t DecodedBytesAlive();
  /// Replaces kDecodedBytesBudget (tests of the budget); returns the one it replaced.
  static std::size_t SetDecodedBytesBudget(std::size_t bytes);

  Texture() = default;
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  /// Decodes the pictures on the background worker (background_work.h), so the frame that first
  /// draws them does not wait for them: the pictures of a scene about to be shown. Their pixels
  /// are held until a renderer takes them. Does nothing while decoding ahead is off; pictures
  /// nobody holds any more by their turn are skipped.
  static void DecodeAhead(const std::vector<std::shared_ptr<const Texture>>& pictures);
  /// Lets go of pictures decoded ahead for a scene switch that did not come (the panel that
  /// would have started it was closed): pixels no renderer has taken are dropped, and their
  /// decoding still waiting on the worker is skipped.
  static void LetGoAhead(const std::vector<std::shared_ptr<const Texture>>& pictures);
  /// Decoding ahead is off until a window that draws pictures opens (a headless run never
  /// decodes them) and always off in a build without threads.
  static void SetDecodeAhead(bool on);

 private:
  /// Pixels() with mutex_ held.
  const std::vector<std::uint8_t>& PixelsLocked() const;

  mutable std::mutex mutex_;
  mutable std::vector<std::uint8_t> rgba_;
  mutable bool decoded_ = false;
  mutable bool failed_ = false;   // the decoder failed once: transparent from then on, logged once
  mutable bool counted_ = false;  // its size is counted in DecodedBytesAlive()
  mutable bool kept_ = false;     // DropPixels() leaves the pixels (KeepPixels)
  mutable std::atomic<unsigned> aheadTurn_{0};  // LetGoAhead() calls so far
  Decoder decode_;
};

/// A region of a texture. Immutable once made; shared by everything that shows it.
struct Sprite {
  std::shared_ptr<const Texture> texture;
  Rect region;  ///< pixels, from the texture's top-left corner
  std::string name;

  /// Size in pixels of the region: what "set native size" gives an image.
  Vec2 PictureSize() const { return region.Size(); }
  /// Whole-texture sprite.
  static std::shared_ptr<const Sprite> FromTexture(std::shared_ptr<const Texture> texture,
                                                   const std::string& name = {});
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
