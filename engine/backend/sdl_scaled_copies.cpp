/*
 * Draws on a cache of resized pictures for upright quads, one entry for each combination of
 * picture, material, mirroring, region and size. For works out the quad's pixel box and mirroring,
 * Lookup finds or makes the entry, and Near offers a neighbouring size while the exact one waits
 * for its own. For then compares the key it got back with the box to tell the renderer whether to
 * draw 1:1, cropped or stretched. A Copy points into its entry, so it is good only until
 * FreeUnused or FreeAll drops that entry.
 */
#include "engine/backend/sdl_scaled_copies.h"

#include "engine/backend/picture_pixels.h"
#include "engine/backend/sdl_texture_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace engine {
namespace {

// The region of a straight-alpha picture `texW` pixels wide as pixels blue first, into `out`;
// false (and `out` empty) when one of them is not opaque.
bool OpaqueRegion(const std::vector<std::uint8_t>& rgba, int texW, const PixelRegion& region,
                  std::vector<std::uint32_t>& out) {
  // The region must lie inside the picture: nothing here checks the bounds.
  out.resize(static_cast<std::size_t>(region.w) * region.h);
  std::uint32_t* to = out.data();
  for (int y = region.y; y < region.y + region.h; ++y) {
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * texW + region.x) * 4];
    for (int x = 0; x < region.w; ++x, p += 4) {
      if (p[3] != 255) {
        out = {};
        return false;
      }
      *to++ = 0xff000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }
  }
  return true;
}

}  // namespace

std::optional<SDL_Rect> UprightPixels(const DrawQuad& q, float sx, float sy, float listH) {
  const Vec2* c = q.corners;
  // Exact comparison on purpose of shape: sides must run straight along the axes, so the slightest
  // turn gives nothing. Mirrored quads pass.
  if (c[0].x != c[1].x || c[2].x != c[3].x || c[0].y != c[3].y || c[1].y != c[2].y)
    return std::nullopt;
  const float left = std::min(c[0].x, c[3].x) * sx, right = std::max(c[0].x, c[3].x) * sx;
  // List y runs upwards and SDL's rows downwards, so the quad's highest y becomes the top row.
  const float top = (listH - std::max(c[0].y, c[1].y)) * sy;
  const float bottom = (listH - std::min(c[0].y, c[1].y)) * sy;
  // Pixel i has its centre at i + 0.5, and both edges count as covered. From 10.2 to 13.7 gives x0
  // = ceil(9.7) = 10 and x1 = floor(13.2) = 13, four pixels. From 10.6 to 10.9 gives 11 and 10, no
  // pixel, which the max below turns into width 0.
  const int x0 = static_cast<int>(std::ceil(left - 0.5f));
  const int x1 = static_cast<int>(std::floor(right - 0.5f));
  const int y0 = static_cast<int>(std::ceil(top - 0.5f));
  const int y1 = static_cast<int>(std::floor(bottom - 0.5f));
  return SDL_Rect{x0, y0, std::max(0, x1 - x0 + 1), std::max(0, y1 - y0 + 1)};
}

SdlScaledCopies::Copies::iterator SdlScaledCopies::Near(const Key& key, bool stretch) {
  // Only larger sizes are tried here, since cropping can leave pixels out but not add them.
  for (const auto& [dw, dh] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
    Key near = key;
    near.w += dw;
    near.h += dh;
    if (auto it = copies_.find(near); it != copies_.end()) return it;
  }
  if (!stretch) return copies_.end();
  auto within = [](int have, int want) {
    // A wanted side of 250 allows 7 pixels either way; one of 20 would allow 0, so it is raised to
    // 1.
    const int most = std::max(1, static_cast<int>(want * kNearSizeShare));
    return std::abs(have - want) <= most;
  };
  auto best = copies_.end();
  long bestOff = 0;
  for (auto it = copies_.begin(); it != copies_.end(); ++it) {
    // With the wanted size put in, the comparison below tests everything in the key but the size.
    Key region = it->first;
    region.w = key.w;
    region.h = key.h;
    // A region held in place of a copy at twice its size (doubled) has no copy's pixels.
    if (!(region == key) || it->second.doubledH > 0 || !within(it->first.w, key.w) ||
        !within(it->first.h, key.h))
      continue;
    // The least stretched; of two as near, the larger (shrinking keeps more of the picture).
    const long off = std::abs(it->first.w - key.w) + std::abs(it->first.h - key.h);
    // For a wanted 100x100, copies of 98x100 and 102x100 are both 2 off; the second wins with
    // 10200 pixels against 9800.
    const bool larger =
        best != copies_.end() && static_cast<long>(it->first.w) * it->first.h >
                                     static_cast<long>(best->first.w) * best->first.h;
    if (best == copies_.end() || off < bestOff || (off == bestOff && larger)) {
      best = it;
      bestOff = off;
    }
  }
  return best;
}

std::optional<SdlScaledCopies::Copy> SdlScaledCopies::For(const DrawQuad& q, float sx, float sy,
                                                          float listH, long frame) {
  const std::optional<SDL_Rect> dst = UprightPixels(q, sx, sy, listH);
  if (!dst || dst->w == 0 || dst->h == 0) return std::nullopt;
  const Vec2* c = q.corners;
  // UprightPixels loses the direction of the corners, so the mirroring is read from them again
  // here.
  const int flip = (c[0].x > c[3].x ? 1 : 0) | (c[0].y > c[1].y ? 2 : 0);
  Key from;
  const Entry* entry = Lookup(q, flip, *dst, frame, from);
  if (!entry) return std::nullopt;
  Copy copy;
  copy.texture = entry->texture;
  copy.pixels = entry->pixels.empty() ? nullptr : entry->pixels.data();
  // The pitch is the width held, not the width drawn: a cropped copy still steps over its extra
  // column.
  copy.pitch = entry->w;
  copy.dst = *dst;
  copy.opaque = entry->opaque;
  const bool own = from.w == dst->w && from.h == dst->h;
  // For a 100x50 box, a 101x50 copy is cropped to its first 100 columns, while a 99x50 or 102x50
  // one is stretched whole.
  copy.cropped =
      !own && from.w >= dst->w && from.w <= dst->w + 1 && from.h >= dst->h && from.h <= dst->h + 1;
  copy.stretched = !own && !copy.cropped;
  copy.srcW = copy.stretched ? from.w : dst->w;
  copy.srcH = copy.stretched ? from.h : dst->h;
  if (entry->doubledH > 0) copy.doubled = {entry->w, entry->doubledH};
  return copy;
}

const SdlScaledCopies::Entry* SdlScaledCopies::Lookup(const DrawQuad& q, int flip,
                                                      const SDL_Rect& dst, long frame, Key& from) {
  const Texture& texture = *q.texture;
  if (texture.width <= 0 || texture.height <= 0) return nullptr;
  // Regions that round to the same whole pixels share a copy, so tiny drifts in uv do not make new
  // ones.
  const Key key{texture.id,
                q.material,
                flip,
                static_cast<int>(std::lround(q.uv.x)),
                static_cast<int>(std::lround(q.uv.y)),
                static_cast<int>(std::lround(q.uv.width)),
                static_cast<int>(std::lround(q.uv.height)),
                dst.w,
                dst.h};
  if (key.srcW <= 0 || key.srcH <= 0 || (key.w == key.srcW && key.h == key.srcH)) return nullptr;
  // A copy far larger than the screen (a picture zoomed far in) is not worth its memory.
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  // A 1920x1080 output allows 4147200 pixels, just enough for a 3840x1080 copy. An output size
  // left at 0 allows none.
  if (static_cast<long long>(key.w) * key.h > 2LL * outW * outH) return nullptr;
  auto it = copies_.find(key);
  if (it == copies_.end()) {
    // Stretched only inside the target (past its edge SDL's own stretching samples otherwise),
    // and only for a large size.
    const bool inside = dst.x >= 0 && dst.y >= 0 && dst.x + dst.w <= outW && dst.y + dst.h <= outH;
    const bool large = static_cast<std::size_t>(key.w) * key.h * 4 >= kStretchedNearBytes;
    const auto near = Near(key, inside && large);
    // A size near a copy waits for its own; one such copy a frame (each decodes its picture
    // again), so pictures that come to rest together (the curtain's two drapes) do not make one
    // long frame.
    const bool wait = near != copies_.end() &&
                      (!seen_.Settled(key, frame, kNeighbourSizeFrames) || restCopyFrame_ == frame);
    if (wait) {
      near->second.lastUsed = frame;
      from = near->first;
      return &near->second;
    }
    if (near == copies_.end() && !seen_.Settled(key, frame, 1)) return nullptr;
    if (near != copies_.end()) restCopyFrame_ = frame;
    const std::vector<std::uint8_t>& pixels = texture.Pixels();
    // Too few bytes for the picture's size would be read past their end; nothing is stored, so a
    // later frame tries again.
    if (pixels.size() < static_cast<std::size_t>(texture.width) * texture.height * 4)
      return nullptr;
    Entry entry;
    // The region is held exactly as decoded, so mirrored quads and other materials need a real
    // scaled copy.
    if (keepPixels_ && key.flip == 0 && q.material == Material::Default) {
      const std::optional<PixelRegion> region =
          DoubledRegion(texture.width, texture.height, q.uv, key.w, key.h);
      // A region with a pixel that is not opaque leaves entry.pixels empty and doubledH 0, which
      // leads to the ordinary scaling below.
      if (region && OpaqueRegion(pixels, texture.width, *region, entry.pixels)) {
        entry.w = region->w;
        entry.doubledH = region->h;
        entry.opaque = true;
      }
    }
    if (entry.doubledH > 0) {
      // `pixels` refers to the texture's own buffer, so it is dropped only after its last read, in
      // either branch.
      texture.DropPixels();
    } else {
      entry.w = key.w;
      entry.pixels =
          ScaleRegion(pixels, texture.width, texture.height, q.uv, key.w, key.h,
                      (key.flip & 1) != 0, (key.flip & 2) != 0, q.material, entry.opaque);
      texture.DropPixels();
      if (!keepPixels_) {
        entry.texture =
            UploadWindowPixels(renderer_, texture, entry.pixels.data(), key.w, key.h, entry.opaque);
        entry.pixels = {};
        if (!entry.texture) return nullptr;
      }
    }
    // Adding may rehash the map and invalidate `near`, which is not used from here on. Entries
    // themselves do not move, so copies handed out earlier in the frame stay good.
    it = copies_.emplace(key, std::move(entry)).first;
    ++changes_;
  }
  it->second.lastUsed = frame;
  from = key;
  return &it->second;
}

std::size_t SdlScaledCopies::PixelBytes() const {
  // Entries held as SDL textures add nothing, and a doubled one adds just its region.
  std::size_t bytes = 0;
  for (const auto& item : copies_) bytes += item.second.pixels.size() * 4;
  return bytes;
}

bool SdlScaledCopies::HoldsAnyOf(std::uint64_t textureId) const {
  return std::any_of(copies_.begin(), copies_.end(),
                     [textureId](const auto& item) { return item.first.texture == textureId; });
}

void SdlScaledCopies::FreeUnused(long frame) {
  for (auto it = copies_.begin(); it != copies_.end();) {
    const std::size_t bytes = static_cast<std::size_t>(it->first.w) * it->first.h * 4;
    if (UnusedLongEnough(frame, it->second.lastUsed, bytes)) {
      // An entry does not free its texture by itself, so this must come before the erase.
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = copies_.erase(it);
      ++changes_;
    } else {
      ++it;
    }
  }
  seen_.ForgetOlderThan(frame, kUnusedFramesBeforeFree);
}

// Needs the renderer still alive, as its textures are destroyed through SDL; a second call finds
// an empty map and does nothing.
void SdlScaledCopies::FreeAll() {
  for (auto& [key, entry] : copies_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  copies_.clear();
  seen_.Clear();
}

}  // namespace engine
