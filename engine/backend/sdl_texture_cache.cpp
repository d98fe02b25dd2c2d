#include "engine/backend/sdl_texture_cache.h"

#include "engine/backend/picture_pixels.h"
#include "engine/core/log.h"

#include <string>
#include <vector>

namespace engine {
namespace {

std::uint64_t CacheKey(std::uint64_t textureId, Material material) {
  return textureId * 4 + static_cast<std::uint64_t>(material);
}

}  // namespace

SDL_Texture* UploadPixels(SDL_Renderer* renderer, bool software, const Texture& texture,
                          const std::uint8_t* rgba, int w, int h) {
  // The surface only wraps the pixels; SDL converts them into the renderer's preferred format.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), w, h,
                                                            32, w * 4, SDL_PIXELFORMAT_RGBA32);
  SDL_Texture* result = surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
  if (surface) SDL_FreeSurface(surface);
  if (!result) {
    Log::Warning("window: cannot upload the picture '" + texture.name + "': " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(result, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(result, software ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  return result;
}

SDL_Texture* SdlTextureCache::Get(const Texture& texture, Material material, long frame) {
  const std::uint64_t key = CacheKey(texture.id, material);
  if (auto it = cache_.find(key); it != cache_.end()) {
    it->second.lastUsed = frame;
    return it->second.texture;
  }
  if (texture.width <= 0 || texture.height <= 0) return nullptr;
  const std::vector<std::uint8_t>& decoded = texture.Pixels();
  if (decoded.size() < static_cast<std::size_t>(texture.width) * texture.height * 4) return nullptr;
  std::vector<std::uint8_t> variant;
  const std::uint8_t* pixels = decoded.data();
  if (material != Material::Default) {
    variant = VariantPixels(decoded, material);
    pixels = variant.data();
  }
  SDL_Texture* result =
      UploadPixels(renderer_, software_, texture, pixels, texture.width, texture.height);
  // SDL holds its own copy now; another material decodes the picture again.
  texture.DropPixels();
  if (!result) return nullptr;
  cache_[key] = Entry{result, frame};
  return result;
}

bool SdlTextureCache::Holds(const Texture& texture, Material material) const {
  return cache_.contains(CacheKey(texture.id, material));
}

void SdlTextureCache::FreeUnused(long frame) {
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (frame - it->second.lastUsed > kUnusedFramesBeforeFree) {
      SDL_DestroyTexture(it->second.texture);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlTextureCache::FreeAll() {
  for (auto& [key, entry] : cache_) SDL_DestroyTexture(entry.texture);
  cache_.clear();
}

}  // namespace engine
