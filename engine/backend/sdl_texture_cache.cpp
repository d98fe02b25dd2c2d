#include "engine/backend/sdl_texture_cache.h"

#include "engine/backend/picture_pixels.h"
#include "engine/backend/sdl_blend_rows.h"
#include "engine/core/log.h"

#include <cstring>
#include <string>
#include <vector>

namespace engine {
namespace {

std::uint64_t CacheKey(std::uint64_t textureId, Material material) {
  // Keys stay distinct as long as material values are 0 to 3: id 5 with material 2 gives 22, and
  // id 6 starts at 24.
  return textureId * 4 + static_cast<std::uint64_t>(material);
}

}  // namespace

bool OpaqueInWindowFormat(SDL_Renderer* renderer) {
  SDL_Window* window = SDL_RenderGetWindow(renderer);
  const SDL_Surface* target = window ? SDL_GetWindowSurface(window) : nullptr;
  return target && target->format->format == SDL_PIXELFORMAT_RGB888;
}

namespace {

// SDL's software renderer would keep pixels as they are given, and then swap the channels of
// every pixel it draws into the window's blue-first pixels (an opaque copy becomes a per-pixel
// conversion instead of a row copy, a blend a slower generic one): they are stored blue first,
// as the window's are, written straight into a streaming texture (a surface converted on the way
// would hold a third copy of the pixels for a moment: 32 MiB for a background at 3840x2160).
// `row(y, out)` writes row y's w pixels as ARGB8888; opaque pixels go into a texture without
// alpha when the window has none, their top byte cleared.
template <typename WriteRow>
SDL_Texture* SoftwareTexture(SDL_Renderer* renderer, int w, int h, bool opaque, WriteRow row) {
  const bool noAlpha = opaque && OpaqueInWindowFormat(renderer);
  SDL_Texture* result =
      SDL_CreateTexture(renderer, noAlpha ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888,
                        SDL_TEXTUREACCESS_STREAMING, w, h);
  void* locked = nullptr;
  int pitch = 0;
  if (result && SDL_LockTexture(result, nullptr, &locked, &pitch) == 0) {
    for (int y = 0; y < h; ++y) {
      auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked) +
                                                   static_cast<std::ptrdiff_t>(y) * pitch);
      row(y, out);
      if (noAlpha)
        for (int x = 0; x < w; ++x) out[x] &= 0x00ffffffu;
    }
    SDL_UnlockTexture(result);
  } else if (result) {
    SDL_DestroyTexture(result);
    result = nullptr;
  }
  return result;
}

SDL_Texture* Finish(SDL_Texture* result, const Texture& texture, bool software) {
  if (!result) {
    Log::Warning("window: cannot upload the picture '" + texture.name + "': " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(result, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(result, software ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  return result;
}

}  // namespace

SDL_Texture* UploadPixels(SDL_Renderer* renderer, bool software, const Texture& texture,
                          const std::uint8_t* rgba, int w, int h, bool opaque) {
  SDL_Texture* result = nullptr;
  if (software) {
    result = SoftwareTexture(renderer, w, h, opaque, [rgba, w](int y, std::uint32_t* out) {
      const std::uint8_t* p = rgba + static_cast<std::size_t>(y) * w * 4;
      for (int x = 0; x < w; ++x, p += 4)
        out[x] = (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) |
                 (std::uint32_t{p[1]} << 8) | p[2];
    });
  } else {
    // The surface only wraps the pixels; SDL converts them into the renderer's preferred format.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), w, h,
                                                              32, w * 4, SDL_PIXELFORMAT_RGBA32);
    result = surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
    if (surface) SDL_FreeSurface(surface);
  }
  return Finish(result, texture, software);
}

SDL_Texture* UploadWindowPixels(SDL_Renderer* renderer, const Texture& texture,
                                const std::uint32_t* argb, int w, int h, bool opaque) {
  SDL_Texture* result =
      SoftwareTexture(renderer, w, h, opaque, [argb, w](int y, std::uint32_t* out) {
        std::memcpy(out, argb + static_cast<std::size_t>(y) * w, static_cast<std::size_t>(w) * 4);
      });
  return Finish(result, texture, true);
}

SdlTextureCache::Entry* SdlTextureCache::Find(const Texture& texture, Material material,
                                              long frame) {
  const std::uint64_t key = CacheKey(texture.id, material);
  if (auto it = cache_.find(key); it != cache_.end()) {
    it->second.lastUsed = frame;
    return &it->second;
  }
  if (texture.width <= 0 || texture.height <= 0) return nullptr;
  const std::vector<std::uint8_t>& decoded = texture.Pixels();
  if (decoded.size() < static_cast<std::size_t>(texture.width) * texture.height * 4) return nullptr;
  std::vector<std::uint8_t> variant;
  const std::vector<std::uint8_t>* pixels = &decoded;
  if (material != Material::Default) {
    variant = VariantPixels(decoded, material);
    pixels = &variant;
  }
  Entry entry;
  entry.w = texture.width;
  entry.h = texture.height;
  entry.lastUsed = frame;
  if (keepPixels_) {
    entry.pixels = RgbaToArgb(*pixels);
  } else {
    entry.texture =
        UploadPixels(renderer_, software_, texture, pixels->data(), texture.width, texture.height);
  }
  // Every material keeps the picture's alpha, so any variant's reach is the picture's.
  entry.reach = ReachFromCentre(decoded, texture.width, texture.height);
  // SDL (or the entry) holds its own copy now; another material decodes the picture again.
  texture.DropPixels();
  if (!entry.texture && entry.pixels.empty()) return nullptr;
  ++changes_;
  return &(cache_[key] = std::move(entry));
}

SDL_Texture* SdlTextureCache::Get(const Texture& texture, Material material, long frame) {
  Entry* entry = Find(texture, material, frame);
  if (!entry) return nullptr;
  if (!entry->texture && !entry->pixels.empty()) {
    // Drawn the way only SDL draws: it gets a texture of the held pixels too.
    entry->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, entry->w, entry->h);
    if (!entry->texture ||
        SDL_UpdateTexture(entry->texture, nullptr, entry->pixels.data(), entry->w * 4) != 0) {
      Log::Warning("window: cannot upload the picture '" + texture.name + "': " + SDL_GetError());
      if (entry->texture) SDL_DestroyTexture(entry->texture);
      entry->texture = nullptr;
      return nullptr;
    }
    SDL_SetTextureBlendMode(entry->texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry->texture, SDL_ScaleModeNearest);
    ++changes_;
  }
  return entry->texture;
}

std::optional<SdlTextureCache::Held> SdlTextureCache::Pixels(const Texture& texture,
                                                             Material material, long frame) {
  const Entry* entry = Find(texture, material, frame);
  // Once SDL holds the picture it draws it (its pixels go once the frame is drawn).
  if (!entry || entry->texture || entry->pixels.empty()) return std::nullopt;
  return Held{entry->pixels.data(), entry->w, entry->h};
}

bool SdlTextureCache::Holds(const Texture& texture, Material material) const {
  return cache_.contains(CacheKey(texture.id, material));
}

std::optional<float> SdlTextureCache::Reach(const Texture& texture) const {
  for (Material material : {Material::Default, Material::Silhouette, Material::WhiteFill})
    if (auto it = cache_.find(CacheKey(texture.id, material)); it != cache_.end())
      return it->second.reach;
  return std::nullopt;
}

void SdlTextureCache::FreeUnused(long frame) {
  for (auto it = cache_.begin(); it != cache_.end();) {
    // A picture is held once: pixels SDL now holds too are let go, after the frame that drew
    // from them.
    if (it->second.texture && !it->second.pixels.empty()) it->second.pixels = {};
    const Entry& e = it->second;
    if (UnusedLongEnough(frame, e.lastUsed, static_cast<std::size_t>(e.w) * e.h * 4)) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = cache_.erase(it);
      ++changes_;
    } else {
      ++it;
    }
  }
}

void SdlTextureCache::FreeAll() {
  for (auto& [key, entry] : cache_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  cache_.clear();
}

}  // namespace engine
