#include "engine/backend/sdl_renderer.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>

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

// Material variant of a straight-alpha pixel whose colour channels are premultiplied.
void StoreStraight(std::uint8_t* out, const int premultiplied[4], Material material) {
  const int a = premultiplied[3];
  out[3] = static_cast<std::uint8_t>(a);
  for (int k = 0; k < 3; ++k) {
    int v = 0;
    if (material == Material::WhiteFill) {
      v = a == 0 ? 0 : 255;
    } else if (material == Material::Default && a > 0) {
      v = std::min(255, (premultiplied[k] * 255 + a / 2) / a);
    }
    out[k] = static_cast<std::uint8_t>(v);
  }
}

// The region `uv` of a straight-alpha picture resampled to w x h pixels, mirrored as asked, in
// the material's variant. Sampled bilinearly at pixel centres from premultiplied texels clamped
// to the region, with 8-bit weights, as the engine's software renderer samples.
std::vector<std::uint8_t> ScaleRegion(const std::vector<std::uint8_t>& src, int texW, int texH,
                                      const Rect& uv, int w, int h, bool flipX, bool flipY,
                                      Material material, bool& opaque) {
  const float rx0 = std::clamp(uv.x, 0.f, static_cast<float>(texW));
  const float ry0 = std::clamp(uv.y, 0.f, static_cast<float>(texH));
  const float rx1 = std::clamp(uv.x + uv.width, rx0 + 1.f, static_cast<float>(texW));
  const float ry1 = std::clamp(uv.y + uv.height, ry0 + 1.f, static_cast<float>(texH));
  // Texel position of a pixel centre in 24.8 fixed point, clamped to the region's texel centres.
  auto texel = [](float frac, float origin, float size, float lo, float hi) {
    const float p = std::clamp(origin + frac * size - 0.5f, lo, hi);
    return static_cast<int>(std::lround(p * 256.f));
  };
  std::vector<int> cols(static_cast<std::size_t>(w));
  for (int i = 0; i < w; ++i) {
    float f = (static_cast<float>(i) + 0.5f) / static_cast<float>(w);
    if (flipX) f = 1.f - f;
    cols[static_cast<std::size_t>(i)] = texel(f, uv.x, uv.width, rx0, rx1 - 1.f);
  }
  const int iuMax = static_cast<int>(rx1) - 1, ivMax = static_cast<int>(ry1) - 1;
  const std::size_t stride = static_cast<std::size_t>(texW) * 4;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
  auto premultiplied = [](const std::uint8_t* p, int c[4]) {
    const int a = p[3];
    for (int k = 0; k < 3; ++k) c[k] = (p[k] * a + 127) / 255;
    c[3] = a;
  };
  // Rows [j0, j1); false when one of their pixels is not opaque.
  auto rows = [&](int j0, int j1) {
    bool allOpaque = true;
    for (int j = j0; j < j1; ++j) {
      float f = (static_cast<float>(j) + 0.5f) / static_cast<float>(h);
      if (flipY) f = 1.f - f;
      const int v = texel(f, uv.y, uv.height, ry0, ry1 - 1.f);
      const int iv = v >> 8, fv = v & 0xff;
      const std::uint8_t* row0 = src.data() + static_cast<std::size_t>(iv) * stride;
      const std::uint8_t* row1 = iv < ivMax ? row0 + stride : row0;
      std::uint8_t* dst = out.data() + static_cast<std::size_t>(j) * w * 4;
      for (int i = 0; i < w; ++i, dst += 4) {
        const int u = cols[static_cast<std::size_t>(i)];
        const int iu = u >> 8, fu = u & 0xff;
        const std::size_t x0 = static_cast<std::size_t>(iu) * 4;
        const std::size_t x1 = iu < iuMax ? x0 + 4 : x0;
        const std::uint8_t* p00 = row0 + x0;
        const std::uint8_t* p10 = row0 + x1;
        const std::uint8_t* p01 = row1 + x0;
        const std::uint8_t* p11 = row1 + x1;
        const int alphaSum = p00[3] + p10[3] + p01[3] + p11[3];
        if (alphaSum == 0) {  // clear here: the output is already zero
          allOpaque = false;
          continue;
        }
        if (alphaSum == 4 * 255 && material == Material::Default) {
          // Opaque taps: premultiplying would change nothing.
          for (int k = 0; k < 3; ++k) {
            const int top = p00[k] + (((p10[k] - p00[k]) * fu) >> 8);
            const int bottom = p01[k] + (((p11[k] - p01[k]) * fu) >> 8);
            dst[k] = static_cast<std::uint8_t>(top + (((bottom - top) * fv) >> 8));
          }
          dst[3] = 255;
          continue;
        }
        int c00[4], c10[4], c01[4], c11[4], c[4];
        premultiplied(p00, c00);
        premultiplied(p10, c10);
        premultiplied(p01, c01);
        premultiplied(p11, c11);
        for (int k = 0; k < 4; ++k) {
          const int top = c00[k] + (((c10[k] - c00[k]) * fu) >> 8);
          const int bottom = c01[k] + (((c11[k] - c01[k]) * fu) >> 8);
          c[k] = top + (((bottom - top) * fv) >> 8);
        }
        if (c[3] != 255) allOpaque = false;
        StoreStraight(dst, c, material);
      }
    }
    return allOpaque;
  };
  // A large copy (a background) is split into bands across threads; the threads only write into
  // `out`, which is made here.
  const int bands = static_cast<long long>(w) * h >= (1 << 16)
                        ? std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8)
                        : 1;
  std::vector<char> bandOpaque(static_cast<std::size_t>(bands), 1);
  std::vector<std::thread> pool;
  for (int b = 1; b < bands; ++b)
    pool.emplace_back([&, b] { bandOpaque[b] = rows(h * b / bands, h * (b + 1) / bands); });
  bandOpaque[0] = rows(0, h / bands);
  for (std::thread& t : pool) t.join();
  opaque = std::all_of(bandOpaque.begin(), bandOpaque.end(), [](char o) { return o != 0; });
  return out;
}

}  // namespace

std::size_t SdlRenderer::ScaledKeyHash::operator()(const ScaledKey& k) const {
  std::uint64_t h = k.texture * 0x9e3779b97f4a7c15ULL;
  for (int v : {static_cast<int>(k.material), k.flip, k.srcX, k.srcY, k.srcW, k.srcH, k.w, k.h})
    h = (h ^ static_cast<std::uint32_t>(v)) * 0x100000001b3ULL;
  return static_cast<std::size_t>(h ^ (h >> 29));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool software)
    : renderer_(renderer), software_(software) {}

SdlRenderer::~SdlRenderer() { FreeAll(); }

void SdlRenderer::FreeAll() {
  for (auto& [key, entry] : cache_) SDL_DestroyTexture(entry.texture);
  cache_.clear();
  for (auto& [key, entry] : scaled_) SDL_DestroyTexture(entry.texture);
  scaled_.clear();
  seen_.clear();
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
  SDL_Texture* result = Upload(texture, pixels, texture.width, texture.height);
  // SDL holds its own copy now; another material decodes the picture again.
  texture.DropPixels();
  if (!result) return nullptr;
  cache_[key] = Entry{result, frame_};
  return result;
}

SDL_Texture* SdlRenderer::Upload(const Texture& texture, const std::uint8_t* rgba, int w, int h) {
  // The surface only wraps the pixels; SDL converts them into the renderer's preferred format.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), w, h,
                                                            32, w * 4, SDL_PIXELFORMAT_RGBA32);
  SDL_Texture* result = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
  if (surface) SDL_FreeSurface(surface);
  if (!result) {
    Log::Warning("window: cannot upload the picture '" + texture.name + "': " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(result, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(result, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  return result;
}

SDL_Texture* SdlRenderer::ScaledFor(const DrawQuad& q, float sx, float sy, float listH,
                                    SDL_Rect& dst, bool& opaque) {
  const Vec2* c = q.corners;
  const Texture& texture = *q.texture;
  if (c[0].x != c[1].x || c[2].x != c[3].x || c[0].y != c[3].y || c[1].y != c[2].y ||
      texture.width <= 0 || texture.height <= 0)
    return nullptr;
  // The same pixels CopyRect covers.
  const float left = std::min(c[0].x, c[3].x) * sx, right = std::max(c[0].x, c[3].x) * sx;
  const float top = (listH - std::max(c[0].y, c[1].y)) * sy;
  const float bottom = (listH - std::min(c[0].y, c[1].y)) * sy;
  const int x0 = static_cast<int>(std::ceil(left - 0.5f));
  const int x1 = static_cast<int>(std::floor(right - 0.5f));
  const int y0 = static_cast<int>(std::ceil(top - 0.5f));
  const int y1 = static_cast<int>(std::floor(bottom - 0.5f));
  if (x1 < x0 || y1 < y0) return nullptr;
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;
  ScaledKey key{texture.id,
                q.material,
                (c[0].x > c[3].x ? 1 : 0) | (c[0].y > c[1].y ? 2 : 0),
                static_cast<int>(std::lround(q.uv.x)),
                static_cast<int>(std::lround(q.uv.y)),
                static_cast<int>(std::lround(q.uv.width)),
                static_cast<int>(std::lround(q.uv.height)),
                w,
                h};
  if (key.srcW <= 0 || key.srcH <= 0 || (w == key.srcW && h == key.srcH)) return nullptr;
  // A copy far larger than the screen (a picture zoomed far in) is not worth its memory.
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  if (static_cast<long long>(w) * h > 2LL * outW * outH) return nullptr;
  auto it = scaled_.find(key);
  if (it == scaled_.end()) {
    // A region not drawn before this frame is taken to stand still; one that was, at other
    // sizes, gets a copy at a size once that size shows in two drawn frames in a row.
    ScaledKey region = key;
    region.w = region.h = 0;
    const Seen& regionSeen = seen_.try_emplace(region, Seen{frame_, frame_}).first->second;
    seen_[region].lastSeen = frame_;
    if (regionSeen.since != frame_) {
      Seen& s = seen_.try_emplace(key, Seen{frame_, frame_}).first->second;
      if (s.lastSeen < frame_ - 1) s.since = frame_;
      s.lastSeen = frame_;
      if (frame_ - s.since < 1) return nullptr;
    }
    const std::vector<std::uint8_t>& pixels = texture.Pixels();
    if (pixels.size() < static_cast<std::size_t>(texture.width) * texture.height * 4)
      return nullptr;
    bool allOpaque = false;
    const std::vector<std::uint8_t> rgba =
        ScaleRegion(pixels, texture.width, texture.height, q.uv, w, h, (key.flip & 1) != 0,
                    (key.flip & 2) != 0, q.material, allOpaque);
    texture.DropPixels();
    SDL_Texture* made = Upload(texture, rgba.data(), w, h);
    if (!made) return nullptr;
    it = scaled_.emplace(key, Entry{made, frame_, allOpaque}).first;
  }
  it->second.lastUsed = frame_;
  dst = {x0, y0, w, h};
  opaque = it->second.opaque;
  return it->second.texture;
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
    SDL_Color color;
    if (q.material == Material::Silhouette) {
      // Flat black from the variant; only the tint's alpha counts.
      color = {255, 255, 255, ToByte(q.tint.a)};
    } else {
      color = {ToByte(q.tint.r), ToByte(q.tint.g), ToByte(q.tint.b), ToByte(q.tint.a)};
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
    SDL_Rect scaledDst{};
    bool opaque = false;
    if (SDL_Texture* scaled =
            software_ && q.texture ? ScaledFor(q, sx, sy, listH, scaledDst, opaque) : nullptr) {
      Flush(batchTexture);  // what was queued before goes first
      batchClipped = q.clipped;
      batchClip = clip;
      SetClip(q.clipped, clip);
      SDL_SetTextureBlendMode(scaled,
                              opaque && color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetTextureColorMod(scaled, color.r, color.g, color.b);
      SDL_SetTextureAlphaMod(scaled, color.a);
      SDL_RenderCopy(renderer_, scaled, nullptr, &scaledDst);
      continue;
    }
    SDL_Texture* texture = nullptr;
    float texW = 1.f, texH = 1.f;
    if (q.texture) {
      texture = TextureFor(*q.texture, q.material);
      if (!texture) continue;
      texW = static_cast<float>(q.texture->width);
      texH = static_cast<float>(q.texture->height);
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
  auto sweep = [this](auto& cache) {
    for (auto it = cache.begin(); it != cache.end();) {
      if (frame_ - it->second.lastUsed > kUnusedFramesBeforeFree) {
        SDL_DestroyTexture(it->second.texture);
        it = cache.erase(it);
      } else {
        ++it;
      }
    }
  };
  sweep(cache_);
  sweep(scaled_);
  for (auto it = seen_.begin(); it != seen_.end();) {
    if (frame_ - it->second.lastSeen > kUnusedFramesBeforeFree) {
      it = seen_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
