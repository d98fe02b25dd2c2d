#include "engine/backend/sdl_renderer.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace {

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); }

std::uint64_t CacheKey(std::uint64_t textureId, Material material) {
  return textureId * 4 + static_cast<std::uint64_t>(material);
}

// Pixels of the material's variant: the picture itself, or flat black / flat white with the
// picture's alpha.
std::vector<std::uint8_t> VariantPixels(const std::vector<std::uint8_t>& pixels,
                                        Material material) {
  std::vector<std::uint8_t> rgba = pixels;
  const std::uint8_t value = material == Material::WhiteFill ? 255 : 0;
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = value;
  return rgba;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool software)
    : renderer_(renderer), software_(software) {}

SdlRenderer::~SdlRenderer() { FreeAll(); }

void SdlRenderer::FreeAll() {
  for (auto& [key, entry] : cache_) SDL_DestroyTexture(entry.texture);
  cache_.clear();
}

SDL_Texture* SdlRenderer::TextureFor(const Texture& texture, Material material) {
  const std::uint64_t key = CacheKey(texture.id, material);
  if (auto it = cache_.find(key); it != cache_.end()) {
    it->second.lastUsed = frame_;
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
  // The surface only wraps the pixels; SDL converts them into the renderer's preferred format.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(pixels), texture.width, texture.height, 32, texture.width * 4,
      SDL_PIXELFORMAT_RGBA32);
  SDL_Texture* result = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
  if (surface) SDL_FreeSurface(surface);
  // SDL holds its own copy now; another material decodes the picture again.
  texture.DropPixels();
  if (!result) {
    Log::Warning("window: cannot upload the picture '" + texture.name + "': " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(result, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(result, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  cache_[key] = Entry{result, frame_};
  return result;
}

void SdlRenderer::Flush(SDL_Texture* texture) {
  if (indices_.empty()) return;
  if (SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                         indices_.data(), static_cast<int>(indices_.size())) != 0 &&
      !loggedFailure_) {
    loggedFailure_ = true;
    Log::Warning(std::string("window: drawing failed: ") + SDL_GetError());
  }
  vertices_.clear();
  indices_.clear();
}

void SdlRenderer::SetClip(bool clipped, const SDL_Rect& rect) {
  if (clipped == clipActive_ && (!clipped || (rect.x == clipRect_.x && rect.y == clipRect_.y &&
                                              rect.w == clipRect_.w && rect.h == clipRect_.h)))
    return;
  clipActive_ = clipped;
  clipRect_ = rect;
  SDL_RenderSetClipRect(renderer_, clipped ? &rect : nullptr);
}

bool SdlRenderer::Draw(const DrawList& list) {
  ++frame_;
  int outW = 0, outH = 0;
  if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0 || outW <= 0 || outH <= 0)
    return false;
  // The list is normally built for the output size; a resize between building and drawing only
  // stretches one frame.
  const float listW = static_cast<float>(list.width > 0 ? list.width : outW);
  const float listH = static_cast<float>(list.height > 0 ? list.height : outH);
  const float sx = static_cast<float>(outW) / listW;
  const float sy = static_cast<float>(outH) / listH;

  clipActive_ = false;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // Premultiplied like the engine's software renderer, for the rare clear colour that is not
  // opaque.
  SDL_SetRenderDrawColor(renderer_, ToByte(list.clear.r * list.clear.a),
                         ToByte(list.clear.g * list.clear.a), ToByte(list.clear.b * list.clear.a),
                         ToByte(list.clear.a));
  SDL_RenderClear(renderer_);

  SDL_Texture* batchTexture = nullptr;
  bool batchClipped = false;
  SDL_Rect batchClip{};
  for (const DrawQuad& q : list.quads) {
    SDL_Texture* texture = nullptr;
    float texW = 1.f, texH = 1.f;
    if (q.texture) {
      texture = TextureFor(*q.texture, q.material);
      if (!texture) continue;
      texW = static_cast<float>(q.texture->width);
      texH = static_cast<float>(q.texture->height);
    }
    SDL_Rect clip{};
    if (q.clipped) {
      // Clip edges snap to whole pixels the same way the quad edges are sampled.
      const float x0 = std::round(q.clip.x * sx);
      const float x1 = std::round((q.clip.x + q.clip.width) * sx);
      const float y0 = std::round((listH - (q.clip.y + q.clip.height)) * sy);
      const float y1 = std::round((listH - q.clip.y) * sy);
      clip = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(std::max(0.f, x1 - x0)),
              static_cast<int>(std::max(0.f, y1 - y0))};
      if (clip.w == 0 || clip.h == 0) continue;
    }
    const bool sameClip = q.clipped == batchClipped &&
                          (!q.clipped || (clip.x == batchClip.x && clip.y == batchClip.y &&
                                          clip.w == batchClip.w && clip.h == batchClip.h));
    if (texture != batchTexture || !sameClip) {
      Flush(batchTexture);
      batchTexture = texture;
      batchClipped = q.clipped;
      batchClip = clip;
      SetClip(q.clipped, clip);
    }

    SDL_Color color;
    if (q.material == Material::Silhouette) {
      // Flat black from the variant; only the tint's alpha counts.
      color = {255, 255, 255, ToByte(q.tint.a)};
    } else {
      color = {ToByte(q.tint.r), ToByte(q.tint.g), ToByte(q.tint.b), ToByte(q.tint.a)};
    }
    if (software_ && CopyRect(q, texture, color, sx, sy, listH)) continue;
    // Corners bottom-left, top-left, top-right, bottom-right, and the region's corners in the
    // same order (the region is measured from the picture's top-left).
    const float u0 = q.uv.x / texW, u1 = (q.uv.x + q.uv.width) / texW;
    const float v0 = q.uv.y / texH, v1 = (q.uv.y + q.uv.height) / texH;
    const SDL_FPoint uv[4] = {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}};
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i) {
      const Vec2 c = q.corners[i];
      vertices_.push_back(SDL_Vertex{{c.x * sx, (listH - c.y) * sy}, color, uv[i]});
    }
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
  }
  Flush(batchTexture);
  SetClip(false, {});
  FreeUnused();
  return true;
}

bool SdlRenderer::CopyRect(const DrawQuad& q, SDL_Texture* texture, SDL_Color color, float sx,
                           float sy, float listH) {
  const Vec2* c = q.corners;
  if (c[0].x != c[1].x || c[2].x != c[3].x || c[0].y != c[3].y || c[1].y != c[2].y)
    return CopyRotated(q, texture, color, sx, sy, listH);
  // Pixels whose centres lie inside the quad, in SDL's rows from the top.
  const float left = std::min(c[0].x, c[3].x) * sx, right = std::max(c[0].x, c[3].x) * sx;
  const float top = (listH - std::max(c[0].y, c[1].y)) * sy;
  const float bottom = (listH - std::min(c[0].y, c[1].y)) * sy;
  const int x0 = static_cast<int>(std::ceil(left - 0.5f));
  const int x1 = static_cast<int>(std::floor(right - 0.5f));
  const int y0 = static_cast<int>(std::ceil(top - 0.5f));
  const int y1 = static_cast<int>(std::floor(bottom - 0.5f));
  if (x1 < x0 || y1 < y0) return true;  // covers no pixel centre
  Flush(texture);                       // triangles queued before (same texture and clip) go first
  const SDL_Rect dst{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  if (!texture) {
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRect(renderer_, &dst);
    return true;
  }
  const SDL_Rect src{static_cast<int>(std::lround(q.uv.x)), static_cast<int>(std::lround(q.uv.y)),
                     static_cast<int>(std::lround(q.uv.width)),
                     static_cast<int>(std::lround(q.uv.height))};
  if (src.w <= 0 || src.h <= 0) return true;
  // Corner 0 is the region's bottom-left: a quad whose corner 0 is not its left or bottom edge
  // shows the picture mirrored.
  int flip = SDL_FLIP_NONE;
  if (c[0].x > c[3].x) flip |= SDL_FLIP_HORIZONTAL;
  if (c[0].y > c[1].y) flip |= SDL_FLIP_VERTICAL;
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  if (flip == SDL_FLIP_NONE) {
    SDL_RenderCopy(renderer_, texture, &src, &dst);
  } else {
    SDL_RenderCopyEx(renderer_, texture, &src, &dst, 0.0, nullptr,
                     static_cast<SDL_RendererFlip>(flip));
  }
  // Triangles carry their colour in the vertices; leave the texture unmodulated for them.
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  return true;
}

bool SdlRenderer::CopyRotated(const DrawQuad& q, SDL_Texture* texture, SDL_Color color, float sx,
                              float sy, float listH) {
  // Only a turned rectangle (no shear, not mirrored) drawn without stretching one axis more than
  // the other; anything else goes to triangles.
  if (!texture || std::fabs(sx - sy) > 1e-4f) return false;
  const Vec2* c = q.corners;
  const Vec2 e1 = c[3] - c[0];  // bottom edge: the picture's x axis
  const Vec2 e2 = c[1] - c[0];  // left edge: the picture's y axis (up)
  const float w = e1.Length(), h = e2.Length();
  if (w < 1e-3f || h < 1e-3f) return true;  // nothing to see
  const float dot = (e1.x * e2.x + e1.y * e2.y) / (w * h);
  const float cross = e1.x * e2.y - e1.y * e2.x;
  const Vec2 far = c[0] + e1 + e2;
  if (std::fabs(dot) > 1e-3f || cross <= 0.f || Vec2::Distance(far, c[2]) > 0.01f * (w + h))
    return false;
  const SDL_Rect src{static_cast<int>(std::lround(q.uv.x)), static_cast<int>(std::lround(q.uv.y)),
                     static_cast<int>(std::lround(q.uv.width)),
                     static_cast<int>(std::lround(q.uv.height))};
  if (src.w <= 0 || src.h <= 0) return true;
  const Vec2 centre = (c[0] + c[2]) * 0.5f;
  const SDL_FRect dst{centre.x * sx - w * sx * 0.5f, (listH - centre.y) * sy - h * sy * 0.5f,
                      w * sx, h * sy};
  // Counter-clockwise with y up is clockwise-negative for SDL, whose y points down.
  const double degrees = -std::atan2(e1.y, e1.x) * 180.0 / kPi;
  Flush(texture);
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  SDL_RenderCopyExF(renderer_, texture, &src, &dst, degrees, nullptr, SDL_FLIP_NONE);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  return true;
}

void SdlRenderer::FreeUnused() {
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (frame_ - it->second.lastUsed > kUnusedFramesBeforeFree) {
      SDL_DestroyTexture(it->second.texture);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
