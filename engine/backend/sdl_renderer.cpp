#include "engine/backend/sdl_renderer.h"

#include "engine/backend/frame_changes.h"
#include "engine/backend/sdl_blend_rows.h"
#include "engine/core/log.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {
namespace {

// Mixed into the look of a quad drawn from a scaled copy.
constexpr std::uint64_t kFromScaledCopy = 0x5bd1e9955bd1e995ull;
// Mixed into the look of a quad drawn from a copy a pixel larger than its size, cropped, or
// from a copy near its size, stretched (with the copy's size).
constexpr std::uint64_t kFromCroppedCopy = 0x2545f4914f6cdd1dull;
constexpr std::uint64_t kFromStretchedCopy = 0x9e3779b97f4a7c15ull;

// At most this many bytes of pictures are decoded side by side for one frame.
constexpr std::size_t kSideBySideBytes = 24u << 20;

void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(ClampToUnit(v) * 255.f)); }

// Decodes the pictures side by side on a few threads (drawing then uploads and drops them one
// by one), so a frame that needs several new pictures at once (the first frame, a new scene)
// waits for the slowest decode rather than for all of them in turn.
void DecodeSideBySide(const std::vector<const Texture*>& pending) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  (void)pending;  // no threads: each picture decodes as it is drawn
#else
  if (pending.size() < 2) return;
  // Asked once: the C library reads the count from a system file each time.
  static const unsigned workers =
      std::min<unsigned>(std::max(1u, std::thread::hardware_concurrency()), 8u);
  if (workers < 2) return;
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < pending.size(); i = next++) pending[i]->Pixels();
  };
  std::vector<std::thread> threads;
  for (unsigned t = 1; t < std::min<std::size_t>(workers, pending.size()); ++t)
    threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
#endif
}

// A surface whose pixels the renderer's own rows draw into: 32 bits, blue first, no locking.
bool DrawableSurface(const SDL_Surface* surface) {
  if (!surface || !surface->pixels || SDL_MUSTLOCK(surface) || surface->pitch % 4 != 0)
    return false;
  const Uint32 format = surface->format->format;
  return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
}

bool DrawsInto(bool software, const std::function<SDL_Surface*()>& target) {
  return software && target && DrawableSurface(target());
}

RowTint ToTint(SDL_Color c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool software,
                         std::function<SDL_Surface*()> target)
    : renderer_(renderer),
      software_(software),
      target_(std::move(target)),
      ownPixels_(DrawsInto(software, target_)),
      opaqueInWindowFormat_(software && OpaqueInWindowFormat(renderer)),
      textures_(renderer, software, ownPixels_),
      scaled_(renderer, ownPixels_),
      turned_(renderer, ownPixels_) {}

std::optional<SdlRenderer::Pixels> SdlRenderer::FindPixels() const {
  SDL_Surface* surface = target_ ? target_() : nullptr;
  if (!DrawableSurface(surface)) return std::nullopt;
  Pixels p;
  p.rows = static_cast<std::uint32_t*>(surface->pixels);
  p.pitch = surface->pitch / 4;
  p.w = surface->w;
  p.h = surface->h;
  p.alpha = surface->format->format == SDL_PIXELFORMAT_ARGB8888;
  return p;
}

bool SdlRenderer::CutToTarget(const SDL_Rect& dst, const SDL_Rect* clip, SDL_Rect& out) const {
  const SDL_Rect all{0, 0, pixels_.w, pixels_.h};
  if (!SDL_IntersectRect(&dst, &all, &out)) return false;
  return !clip || SDL_IntersectRect(&out, clip, &out);
}

SdlRenderer::PutWay SdlRenderer::WayFor(bool opaque, SDL_Color color) const {
  const RowTint tint = ToTint(color);
  // How SDL draws the same copy: an opaque one is copied (tinted in colour at full alpha); a
  // faded opaque one held without an alpha channel (in the window's own format) moves toward
  // it; the rest are blended, tinted or not.
  if (opaque && tint.Plain()) return PutWay::Copy;
  if (tint.Plain()) return PutWay::Blend;
  const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255;
  if (opaque && white && opaqueInWindowFormat_) return PutWay::Fade;
  return PutWay::Tinted;
}

void SdlRenderer::PutRow(PutWay way, std::uint32_t* to, const std::uint32_t* from, int n,
                         bool opaque, SDL_Color color) const {
  switch (way) {
    case PutWay::Copy:
      std::memcpy(to, from, static_cast<std::size_t>(n) * 4);
      break;
    case PutWay::Blend:
      BlendRow(to, from, n);
      break;
    case PutWay::Fade:
      FadeRow(to, from, n, color.a);
      break;
    case PutWay::Tinted:
      BlendRowTinted(to, from, n, ToTint(color), !opaque, pixels_.alpha);
      break;
  }
}

void SdlRenderer::PutPixels(const std::uint32_t* pixels, int pitch, int srcW, int srcH, bool opaque,
                            const SDL_Rect& dst, const SDL_Rect* clip, SDL_Color color) {
  SDL_Rect area;
  if (!CutToTarget(dst, clip, area)) return;
  SDL_RenderFlush(renderer_);  // what SDL has queued lies under this
  // Stretched, SDL blends with its tinted formula even untinted; each target pixel takes the
  // source pixel under its centre, in 16.16 steps counted from `dst`'s corner whatever part of it
  // is drawn, so parts drawn apart meet.
  const bool across = srcW != dst.w, down = srcH != dst.h;
  PutWay way = WayFor(opaque, color);
  if ((across || down) && way != PutWay::Copy) way = PutWay::Tinted;
  const std::int64_t stepX = (std::int64_t{srcW} << 16) / dst.w;
  const std::int64_t stepY = (std::int64_t{srcH} << 16) / dst.h;
  if (across) row_.resize(static_cast<std::size_t>(area.w));
  for (int y = area.y; y < area.y + area.h; ++y) {
    std::uint32_t* to = pixels_.rows + static_cast<std::ptrdiff_t>(y) * pixels_.pitch + area.x;
    const int line = down ? static_cast<int>((stepY / 2 + (y - dst.y) * stepY) >> 16) : y - dst.y;
    const std::uint32_t* from = pixels + static_cast<std::ptrdiff_t>(line) * pitch;
    if (across) {
      SampleRow(row_.data(), area.w, from, pitch,
                static_cast<std::int32_t>(stepX / 2 + (area.x - dst.x) * stepX), 0,
                static_cast<std::int32_t>(stepX), 0);
      from = row_.data();
    } else {
      from += area.x - dst.x;
    }
    PutRow(way, to, from, area.w, opaque, color);
  }
}

void SdlRenderer::PutDoubled(const SdlScaledCopies::Copy& copy, const SDL_Rect* clip,
                             SDL_Color color) {
  SDL_Rect area;
  if (!CutToTarget(copy.dst, clip, area)) return;
  SDL_RenderFlush(renderer_);  // what SDL has queued lies under this
  const PutWay way = WayFor(copy.opaque, color);
  if (way != PutWay::Copy) row_.resize(static_cast<std::size_t>(area.w));
  for (int y = area.y; y < area.y + area.h; ++y) {
    std::uint32_t* to = pixels_.rows + static_cast<std::ptrdiff_t>(y) * pixels_.pitch + area.x;
    // Copied: sampled straight into the target's row; else into a row of its own first.
    std::uint32_t* row = way == PutWay::Copy ? to : row_.data();
    DoubledRow(row, copy.pixels, copy.pitch, copy.doubled.w, copy.doubled.h, area.x - copy.dst.x,
               y - copy.dst.y, area.w);
    if (way != PutWay::Copy) PutRow(way, to, row, area.w, copy.opaque, color);
  }
}

void SdlRenderer::TurnPixels(int slot, const SDL_Rect* clip, SDL_Color color) {
  SDL_Rect area;
  if (!CutToTarget({0, 0, pixels_.w, pixels_.h}, clip, area)) return;
  SDL_RenderFlush(renderer_);  // what SDL has queued lies under this
  // Blended as SDL blends a texture of the turned pixels (PutPixels): clear pixels keep the
  // target's, so only the runs the picture covers are drawn.
  const RowTint tint = ToTint(color);
  turned_.TurnInto(slot, area, [&](int x, int y, const std::uint32_t* from, int n) {
    std::uint32_t* to = pixels_.rows + static_cast<std::ptrdiff_t>(y) * pixels_.pitch + x;
    if (tint.Plain()) {
      BlendRow(to, from, n);
    } else {
      BlendRowTinted(to, from, n, tint, true, pixels_.alpha);
    }
  });
}

bool SdlRenderer::DrawHeld(const Prepared& p, const SdlTextureCache::Held& held, SDL_Color color,
                           const SDL_Rect* clip, float sx, float sy, float listH) {
  const DrawQuad& q = *p.quad;
  const std::optional<SDL_Rect> dst = UprightPixels(q, sx, sy, listH);
  if (!dst) return false;
  if (dst->w == 0 || dst->h == 0) return true;  // covers no pixel centre
  const Vec2* c = q.corners;
  if (c[0].x > c[3].x || c[0].y > c[1].y) return false;  // mirrored
  const SDL_Rect src{static_cast<int>(std::lround(q.uv.x)), static_cast<int>(std::lround(q.uv.y)),
                     static_cast<int>(std::lround(q.uv.width)),
                     static_cast<int>(std::lround(q.uv.height))};
  if (src.w <= 0 || src.h <= 0) return true;
  if (src.x < 0 || src.y < 0 || src.x + src.w > held.w || src.y + src.h > held.h) return false;
  if (src.w == dst->w && src.h == dst->h) {
    PutPixels(held.pixels + static_cast<std::ptrdiff_t>(src.y) * held.w + src.x, held.w, dst->w,
              dst->h, false, *dst, clip, color);
    return true;
  }
  // SDL stretches a picture reaching past the target's edge through a surface of its own.
  if (dst->x < 0 || dst->y < 0 || dst->x + dst->w > pixels_.w || dst->y + dst->h > pixels_.h)
    return false;
  return StretchPixels(held, src, *dst, clip, color);
}

bool SdlRenderer::StretchPixels(const SdlTextureCache::Held& held, const SDL_Rect& src,
                                const SDL_Rect& dst, const SDL_Rect* clip, SDL_Color color) {
  // SDL's clip is the given one within the target.
  SDL_Rect cl{0, 0, pixels_.w, pixels_.h};
  if (clip && !SDL_IntersectRect(clip, &cl, &cl)) return true;
  // The part of `dst` inside the clip, and the part of `src` it shows, worked out in doubles and
  // rounded to whole pixels in the order SDL does it, so the same pixels are sampled.
  const double scaleW = static_cast<double>(dst.w) / src.w;
  const double scaleH = static_cast<double>(dst.h) / src.h;
  double x0 = dst.x - cl.x, x1 = dst.x + dst.w - cl.x, y0 = dst.y - cl.y, y1 = dst.y + dst.h - cl.y;
  double a0 = src.x, a1 = src.x + src.w, b0 = src.y, b1 = src.y + src.h;
  if (x0 < 0) {
    a0 -= x0 / scaleW;
    x0 = 0;
  }
  if (x1 > cl.w) {
    a1 -= (x1 - cl.w) / scaleW;
    x1 = cl.w;
  }
  if (y0 < 0) {
    b0 -= y0 / scaleH;
    y0 = 0;
  }
  if (y1 > cl.h) {
    b1 -= (y1 - cl.h) / scaleH;
    y1 = cl.h;
  }
  x0 += cl.x;
  x1 += cl.x;
  y0 += cl.y;
  y1 += cl.y;
  auto whole = [](double v) { return static_cast<int>(std::floor(v + 0.5)); };
  const int fromX = whole(a0), fromY = whole(b0), fromW = whole(a1 - a0), fromH = whole(b1 - b0);
  const int toX = whole(x0), toY = whole(y0), toW = whole(x1 - x0), toH = whole(y1 - y0);
  if (toW <= 0 || toH <= 0 || fromW <= 0 || fromH <= 0) return true;
  if (fromX < 0 || fromY < 0 || fromX + fromW > held.w || fromY + fromH > held.h) return false;
  SDL_RenderFlush(renderer_);  // what SDL has queued lies under this
  // Each target pixel takes the source pixel under its centre, in 16.16 steps.
  const auto stepX = static_cast<std::int32_t>((std::int64_t{fromW} << 16) / toW);
  const std::int64_t stepY = (std::int64_t{fromH} << 16) / toH;
  row_.resize(static_cast<std::size_t>(toW));
  const RowTint tint = ToTint(color);
  for (int j = 0; j < toH; ++j) {
    const int line = fromY + static_cast<int>((stepY / 2 + j * stepY) >> 16);
    SampleRow(row_.data(), toW, held.pixels + static_cast<std::ptrdiff_t>(line) * held.w, held.w,
              (fromX << 16) + stepX / 2, 0, stepX, 0);
    BlendRowTinted(pixels_.rows + static_cast<std::ptrdiff_t>(toY + j) * pixels_.pitch + toX,
                   row_.data(), toW, tint, true, pixels_.alpha);
  }
  return true;
}

void SdlRenderer::FillPixels(const SDL_Rect& dst, const SDL_Rect* clip, SDL_Color color) {
  SDL_Rect area;
  if (!CutToTarget(dst, clip, area)) return;
  SDL_RenderFlush(renderer_);
  for (int y = area.y; y < area.y + area.h; ++y)
    FillRowBlended(pixels_.rows + static_cast<std::ptrdiff_t>(y) * pixels_.pitch + area.x, area.w,
                   ToTint(color), pixels_.alpha);
}

void SdlRenderer::FreeAll() {
  lastValid_ = false;
  textures_.FreeAll();
  scaled_.FreeAll();
  turned_.FreeAll();
}

void SdlRenderer::DecodeNewPictures(const DrawList& list) {
  // A picture SDL holds in neither cache is decoded while this frame is prepared.
  std::vector<const Texture*> pending;
  std::unordered_set<const Texture*> seen;
  for (const DrawQuad& q : list.quads)
    if (q.texture && !q.texture->HasPixels() && !textures_.Holds(*q.texture, q.material) &&
        seen.insert(q.texture).second)
      pending.push_back(q.texture);
  if (pending.size() < 2) return;
  std::erase_if(pending, [this](const Texture* t) {
    return scaled_.HoldsAnyOf(t->id) || turned_.HoldsAnyOf(t->id);
  });
  if (pending.size() < 2) return;
  // Decoded pixels are held until drawing uploads them, so only so many are decoded at once; the
  // rest decode one at a time as they are drawn, each dropped before the next.
  std::size_t bytes = 0, batch = 0;
  while (batch < pending.size()) {
    bytes += static_cast<std::size_t>(pending[batch]->width) * pending[batch]->height * 4;
    if (batch >= 2 && bytes > kSideBySideBytes) break;
    ++batch;
  }
  pending.resize(batch);
  DecodeSideBySide(pending);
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

bool SdlRenderer::Draw(const DrawList& list, bool onlyChanges) {
  ++frame_;
  DecodeNewPictures(list);
  int outW = 0, outH = 0;
  if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0 || outW <= 0 || outH <= 0)
    return false;
  if (ownPixels_) {
    // Copies are held as pixels only this renderer can draw: no pixels, no frame.
    const std::optional<Pixels> found = FindPixels();
    if (!found || found->w != outW || found->h != outH) return false;
    pixels_ = *found;
  }
  // The list is normally built for the output size; a resize between building and drawing only
  // stretches one frame.
  const float listW = static_cast<float>(list.width > 0 ? list.width : outW);
  const float listH = static_cast<float>(list.height > 0 ? list.height : outH);
  const float sx = static_cast<float>(outW) / listW;
  const float sy = static_cast<float>(outH) / listH;

  // The frame is compared with the one this renderer drew last, which the target still shows:
  // nothing is drawn when nothing changed, and only a target that keeps its pixels between
  // frames (SDL's software renderer) is drawn in part.
  std::vector<QuadMark> marks = MarkQuads(list, outW, outH);
  Prepare(list, marks, sx, sy, listH);
  FrameChanges changes;
  changes.everything =
      !(onlyChanges && lastValid_ && outW == lastW_ && outH == lastH_ && list.clear == lastClear_);
  if (!changes.everything) changes = CompareFrames(lastMarks_, marks, outW, outH);
  lastMarks_ = std::move(marks);
  lastW_ = outW;
  lastH_ = outH;
  lastClear_ = list.clear;
  changed_ = changes.everything || !changes.boxes.empty();
  if (!changed_) return true;
  if (!software_) changes.everything = true;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // Premultiplied like the engine's software renderer, for the rare clear colour that is not
  // opaque.
  const SDL_Color clear{ToByte(list.clear.r * list.clear.a), ToByte(list.clear.g * list.clear.a),
                        ToByte(list.clear.b * list.clear.a), ToByte(list.clear.a)};
  if (changes.everything) {
    ++wholeFrames_;
    clipActive_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    const std::optional<std::size_t> cover = LastCover({0, 0, outW, outH});
    if (!cover) {
      SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
      SDL_RenderClear(renderer_);
    }
    DrawPrepared(sx, sy, listH, nullptr, cover.value_or(0));
  } else {
    ++partFrames_;
    for (const PixelBox& box : changes.boxes) {
      const SDL_Rect area{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
      SetClip(true, area);
      const std::optional<std::size_t> cover = LastCover(area);
      if (!cover) {
        // A clear ignores the clip, so the box is filled instead, replacing what it held.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderFillRect(renderer_, &area);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      }
      DrawPrepared(sx, sy, listH, &area, cover.value_or(0));
    }
  }
  SetClip(false, {});
  textures_.FreeUnused(frame_);
  scaled_.FreeUnused(frame_);
  turned_.FreeUnused(frame_);
  // Pictures that came or went this frame leave freed pixels in the allocator's pools (decoded
  // pictures uploaded, copies scaled or turned, textures freed); they go back to the system at
  // once, so what the process holds follows what the screen shows.
  const long pictureChanges = textures_.Changes() + scaled_.Changes() + turned_.Changes();
  if (pictureChanges != lastChanges_) {
    lastChanges_ = pictureChanges;
    ReturnFreedMemory();
  }
  lastValid_ = true;
  return true;
}

void SdlRenderer::Prepare(const DrawList& list, std::vector<QuadMark>& marks, float sx, float sy,
                          float listH) {
  // Every quad's texture and scaled copy is looked up whether or not it is drawn this frame, so
  // pictures that stand still stay cached and keep their settled size. A picture stretched by
  // SDL looks a little different from its scaled copy: the look of a quad drawn from a copy is
  // told apart, so the frame its copy arrives in draws it again.
  prepared_.clear();
  prepared_.reserve(list.quads.size());
  for (std::size_t i = 0; i < list.quads.size(); ++i) {
    const DrawQuad& q = list.quads[i];
    Prepared& p = prepared_.emplace_back();
    p.quad = &q;
    p.box = marks[i].box;
    if (p.box.Empty()) continue;
    if (q.material == Material::Silhouette) {
      // Flat black from the variant; only the tint's alpha counts.
      p.color = {255, 255, 255, ToByte(q.tint.a)};
    } else {
      p.color = {ToByte(q.tint.r), ToByte(q.tint.g), ToByte(q.tint.b), ToByte(q.tint.a)};
    }
    if (q.clipped) {
      // Clip edges snap to whole pixels the same way the quad edges are sampled.
      const float x0 = std::round(q.clip.x * sx);
      const float x1 = std::round((q.clip.x + q.clip.width) * sx);
      const float y0 = std::round((listH - (q.clip.y + q.clip.height)) * sy);
      const float y1 = std::round((listH - q.clip.y) * sy);
      p.clip = {static_cast<int>(x0), static_cast<int>(y0),
                static_cast<int>(std::max(0.f, x1 - x0)), static_cast<int>(std::max(0.f, y1 - y0))};
      if (p.clip.w == 0 || p.clip.h == 0) {
        p.box = marks[i].box = {};
        continue;
      }
    }
    if (!q.texture) continue;
    p.copy = software_ ? scaled_.For(q, sx, sy, listH, frame_) : std::nullopt;
    if (p.copy) {
      const std::uint64_t from = (static_cast<std::uint64_t>(p.copy->srcW) << 32) ^
                                 static_cast<std::uint64_t>(p.copy->srcH);
      marks[i].look ^= p.copy->stretched ? kFromStretchedCopy * (from + 1)
                       : p.copy->cropped ? kFromCroppedCopy
                                         : kFromScaledCopy;
      continue;
    }
    // A turned rectangle is turned here (sdl_turned_copies.h): from a copy at its size on screen
    // when shown at its picture's pixels or fewer, else from the picture's own pixels. SDL would
    // stretch the whole picture and turn it into a new surface of its turned square every time
    // it is drawn (in every changed box), beside its texture of the picture. Until a copy's size
    // holds, SDL turns it.
    const bool upright = !software_ || UprightPixels(q, sx, sy, listH).has_value();
    const std::optional<Turned> turned = upright ? std::nullopt : TurnedRect(q, sx, sy, listH);
    const int w = turned ? static_cast<int>(std::lround(turned->dst.w)) : 0;
    const int h = turned ? static_cast<int>(std::lround(turned->dst.h)) : 0;
    if (turned && turned->visible) {
      PixelBox box = p.box;
      p.turned = turned_.Prepare(q, w, h, box, sx, sy, listH, frame_);
      if (p.turned || box.Empty()) {
        // Empty: the picture's visible pixels reach none of the screen.
        p.box = marks[i].box = box;
        if (p.turned) marks[i].look ^= kFromScaledCopy;
        continue;
      }
    }
    if (ownPixels_) p.held = textures_.Pixels(*q.texture, q.material, frame_);
    if (!p.held) p.texture = textures_.Get(*q.texture, q.material, frame_);
    const bool held = p.texture || p.held;
    if (!upright && held) {
      const std::optional<float> reach = textures_.Reach(*q.texture);
      const std::optional<ScreenCircle> round =
          reach ? ReachCircle(q, *reach, sx, sy, listH) : std::nullopt;
      if (round) p.box = marks[i].box = marks[i].box.Within(round->Bounds());
    }
    // A picture SDL cannot hold draws nothing; should it draw later, it counts as new then.
    if (!held) p.box = marks[i].box = {};
  }
}

std::optional<std::size_t> SdlRenderer::LastCover(const SDL_Rect& area) const {
  auto holds = [&area](const SDL_Rect& r) {
    return r.x <= area.x && r.y <= area.y && r.x + r.w >= area.x + area.w &&
           r.y + r.h >= area.y + area.h;
  };
  for (std::size_t i = prepared_.size(); i-- > 0;) {
    const Prepared& p = prepared_[i];
    // An opaque copy at full alpha is copied without blending (DrawPrepared), so its pixels
    // replace the target's wherever it and its clip reach.
    if (!p.box.Empty() && p.copy && !p.texture && p.copy->opaque && p.color.a == 255 &&
        holds(p.copy->dst) && (!p.quad->clipped || holds(p.clip)))
      return i;
  }
  return std::nullopt;
}

void SdlRenderer::DrawPrepared(float sx, float sy, float listH, const SDL_Rect* area,
                               std::size_t first) {
  SDL_Texture* batchTexture = nullptr;
  bool batchClipped = area != nullptr;
  SDL_Rect batchClip = area ? *area : SDL_Rect{};
  const PixelBox within =
      area ? PixelBox{area->x, area->y, area->x + area->w, area->y + area->h} : PixelBox{};
  for (std::size_t at = first; at < prepared_.size(); ++at) {
    const Prepared& p = prepared_[at];
    if (p.box.Empty() || (area && !p.box.Overlaps(within))) continue;
    const DrawQuad& q = *p.quad;
    // The quad's own clip, cut to the area being drawn.
    bool clipped = q.clipped;
    SDL_Rect clip = p.clip;
    if (area) {
      if (!q.clipped) {
        clip = *area;
      } else if (!SDL_IntersectRect(&p.clip, area, &clip)) {
        continue;
      }
      clipped = true;
    }
    const SDL_Color color = p.color;
    if (p.turned && ownPixels_) {
      Flush(batchTexture);  // what was queued before goes first
      TurnPixels(*p.turned, clipped ? &clip : nullptr, color);
      continue;
    }
    if (p.turned) {
      const std::optional<SdlTurnedCopies::Turned> turned = turned_.Get(*p.turned);
      if (!turned) continue;
      Flush(batchTexture);  // what was queued before goes first
      batchClipped = clipped;
      batchClip = clip;
      SetClip(clipped, clip);
      SDL_SetTextureColorMod(turned->texture, color.r, color.g, color.b);
      SDL_SetTextureAlphaMod(turned->texture, color.a);
      const SDL_Rect src{0, 0, turned->dst.w, turned->dst.h};
      SDL_RenderCopy(renderer_, turned->texture, &src, &turned->dst);
      continue;
    }
    if (p.copy && !p.texture) {
      Flush(batchTexture);  // what was queued before goes first
      if (p.copy->pixels && p.copy->doubled.w > 0) {
        PutDoubled(*p.copy, clipped ? &clip : nullptr, color);
        continue;
      }
      if (p.copy->pixels) {
        PutPixels(p.copy->pixels, p.copy->pitch, p.copy->srcW, p.copy->srcH, p.copy->opaque,
                  p.copy->dst, clipped ? &clip : nullptr, color);
        continue;
      }
      batchClipped = clipped;
      batchClip = clip;
      SetClip(clipped, clip);
      SDL_SetTextureBlendMode(p.copy->texture, p.copy->opaque && color.a == 255
                                                   ? SDL_BLENDMODE_NONE
                                                   : SDL_BLENDMODE_BLEND);
      SDL_SetTextureColorMod(p.copy->texture, color.r, color.g, color.b);
      SDL_SetTextureAlphaMod(p.copy->texture, color.a);
      const SDL_Rect src{0, 0, p.copy->srcW, p.copy->srcH};
      SDL_RenderCopy(renderer_, p.copy->texture, &src, &p.copy->dst);
      continue;
    }
    SDL_Texture* texture = p.texture;
    if (p.held) {
      Flush(batchTexture);  // what was queued before goes first
      if (DrawHeld(p, *p.held, color, clipped ? &clip : nullptr, sx, sy, listH)) continue;
      texture = textures_.Get(*q.texture, q.material, frame_);
      if (!texture) continue;
    }
    float texW = 1.f, texH = 1.f;
    if (q.texture) {
      texW = static_cast<float>(q.texture->width);
      texH = static_cast<float>(q.texture->height);
    }
    const bool sameClip =
        clipped == batchClipped && (!clipped || (clip.x == batchClip.x && clip.y == batchClip.y &&
                                                 clip.w == batchClip.w && clip.h == batchClip.h));
    if (texture != batchTexture || !sameClip) {
      Flush(batchTexture);
      batchTexture = texture;
      batchClipped = clipped;
      batchClip = clip;
      SetClip(clipped, clip);
    }

    if (software_ && CopyRect(p, texture, color, clipped ? &clip : nullptr, sx, sy, listH))
      continue;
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
}

bool SdlRenderer::CopyRect(const Prepared& p, SDL_Texture* texture, SDL_Color color,
                           const SDL_Rect* clip, float sx, float sy, float listH) {
  const DrawQuad& q = *p.quad;
  const std::optional<SDL_Rect> pixels = UprightPixels(q, sx, sy, listH);
  if (!pixels) return CopyRotated(p, texture, color, sx, sy, listH);
  if (pixels->w == 0 || pixels->h == 0) return true;  // covers no pixel centre
  Flush(texture);  // triangles queued before (same texture and clip) go first
  const SDL_Rect dst = *pixels;
  const Vec2* c = q.corners;
  if (!texture) {
    if (ownPixels_) {
      FillPixels(dst, clip, color);
    } else {
      SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
      SDL_RenderFillRect(renderer_, &dst);
    }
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

std::optional<SdlRenderer::Turned> SdlRenderer::TurnedRect(const DrawQuad& q, float sx, float sy,
                                                           float listH) {
  // Only a turned rectangle (not mirrored) drawn without stretching one axis more than the
  // other; anything else goes to triangles. A skeleton's squash and stretch leans a part's edges
  // by a fraction of a degree: a quad whose left edge slides along its bottom edge by at most a
  // pixel on screen is drawn as the rectangle of the same centre, width and height between its
  // edges, every corner within half a pixel of its place (SDL's triangles sample the nearest
  // texel, half a pixel off anyway, through a far slower per-pixel path).
  if (std::fabs(sx - sy) > 1e-4f) return std::nullopt;
  const Vec2* c = q.corners;
  const Vec2 e1 = c[3] - c[0];  // bottom edge: the picture's x axis
  const Vec2 e2 = c[1] - c[0];  // left edge: the picture's y axis (up)
  const float w = e1.Length();
  Turned t;
  if (w < 1e-3f || e2.Length() < 1e-3f) return t;  // nothing to see
  const float slide = (e1.x * e2.x + e1.y * e2.y) / w;
  const float h = (e1.x * e2.y - e1.y * e2.x) / w;  // negative: mirrored
  const Vec2 far = c[0] + e1 + e2;
  if (std::fabs(slide) * sx > 1.f || h <= 0.f ||
      Vec2::Distance(far, c[2]) > 0.01f * (w + e2.Length()))
    return std::nullopt;
  if (h < 1e-3f) return t;
  const Vec2 centre = (c[0] + c[2]) * 0.5f;
  t.dst = {centre.x * sx - w * sx * 0.5f, (listH - centre.y) * sy - h * sy * 0.5f, w * sx, h * sy};
  // Counter-clockwise with y up is clockwise-negative for SDL, whose y points down.
  t.degrees = -std::atan2(e1.y, e1.x) * 180.0 / kPi;
  t.visible = true;
  return t;
}

bool SdlRenderer::CopyRotated(const Prepared& p, SDL_Texture* texture, SDL_Color color, float sx,
                              float sy, float listH) {
  const DrawQuad& q = *p.quad;
  if (!texture) return false;
  const std::optional<Turned> turned = TurnedRect(q, sx, sy, listH);
  if (!turned) return false;
  if (!turned->visible) return true;
  const SDL_Rect src{static_cast<int>(std::lround(q.uv.x)), static_cast<int>(std::lround(q.uv.y)),
                     static_cast<int>(std::lround(q.uv.width)),
                     static_cast<int>(std::lround(q.uv.height))};
  if (src.w <= 0 || src.h <= 0) return true;
  Flush(texture);
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  SDL_RenderCopyExF(renderer_, texture, &src, &turned->dst, turned->degrees, nullptr,
                    SDL_FLIP_NONE);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  return true;
}

}  // namespace engine
