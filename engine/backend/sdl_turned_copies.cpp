#include "engine/backend/sdl_turned_copies.h"

#include "engine/backend/picture_pixels.h"
#include "engine/backend/sdl_blend_rows.h"
#include "engine/backend/sdl_texture_cache.h"
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::optional<ScreenCircle> ReachCircle(const DrawQuad& q, float reach, float sx, float sy,
                                        float listH) {
  const Texture& t = *q.texture;
  if (q.uv.x != 0.f || q.uv.y != 0.f || q.uv.width != static_cast<float>(t.width) ||
      q.uv.height != static_cast<float>(t.height) || t.width <= 0 || t.height <= 0)
    return std::nullopt;
  // The quad maps the picture's pixels onto the screen by its two edges; a pixel `reach` from
  // the centre lands at most the map's largest stretch times that from the quad's centre.
  const Vec2* c = q.corners;
  const double ax = (c[3].x - c[0].x) * sx / t.width, ay = -(c[3].y - c[0].y) * sy / t.width;
  const double bx = (c[1].x - c[0].x) * sx / t.height, by = -(c[1].y - c[0].y) * sy / t.height;
  const double sum = ax * ax + ay * ay + bx * bx + by * by, det = ax * by - ay * bx;
  const double stretch =
      std::sqrt(0.5 * (sum + std::sqrt(std::max(0.0, sum * sum - 4 * det * det))));
  // Besides the picture's own pixels: a pixel of it more for smoothing in a scaled copy, and a
  // few screen pixels for how SDL rounds where a turned copy goes and its pixel centres.
  const double r = stretch * (reach + 1.0) + 3.0;
  return ScreenCircle{0.5 * (c[0].x + c[2].x) * sx, (listH - 0.5 * (c[0].y + c[2].y)) * sy, r};
}

const SdlTurnedCopies::Source* SdlTurnedCopies::SourceFor(const DrawQuad& q, const Key& key,
                                                          long frame) {
  auto it = sources_.find(key);
  if (it == sources_.end()) {
    // The region's own pixels are no copy whose size could go on changing.
    const bool own = key.w == 0;
    if (!own && !seen_.Settled(key, frame, 1)) return nullptr;
    const Texture& texture = *q.texture;
    const std::vector<std::uint8_t>& pixels = texture.Pixels();
    if (pixels.size() < static_cast<std::size_t>(texture.width) * texture.height * 4)
      return nullptr;
    Source source;
    if (own) {
      // The region's pixels as they are (the material's variant), the texels SDL would turn.
      std::vector<std::uint8_t> variant;
      const std::vector<std::uint8_t>* from = &pixels;
      if (q.material != Material::Default) {
        variant = VariantPixels(pixels, q.material);
        from = &variant;
      }
      source.pixels.resize(static_cast<std::size_t>(key.srcW) * key.srcH);
      for (int y = 0; y < key.srcH; ++y) {
        const std::uint8_t* p =
            from->data() + (static_cast<std::size_t>(key.srcY + y) * texture.width +
                            static_cast<std::size_t>(key.srcX)) *
                               4;
        std::uint32_t* out = source.pixels.data() + static_cast<std::size_t>(y) * key.srcW;
        for (int x = 0; x < key.srcW; ++x, p += 4)
          out[x] = (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) |
                   (std::uint32_t{p[1]} << 8) | p[2];
      }
    } else {
      bool opaque = false;
      source.pixels = ScaleRegion(pixels, texture.width, texture.height, q.uv, key.w, key.h, false,
                                  false, q.material, opaque);
    }
    // Every material keeps the picture's alpha, so any variant's reach is the picture's.
    if (key.srcX == 0 && key.srcY == 0 && key.srcW == texture.width && key.srcH == texture.height)
      source.reach = ReachFromCentre(pixels, texture.width, texture.height);
    texture.DropPixels();
    it = sources_.emplace(key, std::move(source)).first;
    ++changes_;
  }
  it->second.lastUsed = frame;
  return &it->second;
}

std::optional<int> SdlTurnedCopies::Prepare(const DrawQuad& q, int width, int height, PixelBox& box,
                                            float sx, float sy, float listH, long frame) {
  const Texture& texture = *q.texture;
  if (width <= 0 || height <= 0 || box.Empty() || texture.width <= 0 || texture.height <= 0)
    return std::nullopt;
  Key key{texture.id,
          q.material,
          0,
          static_cast<int>(std::lround(q.uv.x)),
          static_cast<int>(std::lround(q.uv.y)),
          static_cast<int>(std::lround(q.uv.width)),
          static_cast<int>(std::lround(q.uv.height)),
          width,
          height};
  if (key.srcW <= 0 || key.srcH <= 0) return std::nullopt;
  if (static_cast<long long>(width) * height > static_cast<long long>(key.srcW) * key.srcH) {
    // Shown larger than its pixels: turned from the region itself, which must lie within the
    // picture (keyed at no size; a copy shown at exactly the region's size stays a copy).
    if (key.srcX < 0 || key.srcY < 0 || key.srcX + key.srcW > texture.width ||
        key.srcY + key.srcH > texture.height)
      return std::nullopt;
    key.w = key.h = 0;
  } else {
    // A copy far larger than the screen (a picture zoomed far in) is not worth its memory.
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    if (static_cast<long long>(width) * height > 2LL * outW * outH) return std::nullopt;
  }
  const Source* source = SourceFor(q, key, frame);
  if (!source) return std::nullopt;
  const std::optional<ScreenCircle> round =
      source->reach ? ReachCircle(q, *source->reach, sx, sy, listH) : std::nullopt;
  if (round) {
    box = box.Within(round->Bounds());
    if (box.Empty()) return std::nullopt;
  }

  // The screen position of the copy's top-left corner and of its right and bottom edges (the
  // quad's corners 1, 2 and 0), and the inverse of that map for pixel centres.
  auto screen = [&](Vec2 c) { return std::pair<double, double>{c.x * sx, (listH - c.y) * sy}; };
  const auto [ox, oy] = screen(q.corners[1]);
  const auto [rx, ry] = screen(q.corners[2]);
  const auto [bx, by] = screen(q.corners[0]);
  const double ax = rx - ox, ay = ry - oy, cx = bx - ox, cy = by - oy;
  const double det = ax * cy - ay * cx;
  if (std::fabs(det) < 1e-9) return std::nullopt;
  Mapping map;
  const int cw = key.w > 0 ? key.w : key.srcW, ch = key.h > 0 ? key.h : key.srcH;
  map.dudx = cw * cy / det;
  map.dudy = -cw * cx / det;
  map.dvdx = -ch * ay / det;
  map.dvdy = ch * ax / det;
  const double px = box.x0 + 0.5 - ox, py = box.y0 + 0.5 - oy;
  map.u0 = map.dudx * px + map.dudy * py;
  map.v0 = map.dvdx * px + map.dvdy * py;

  if (frame != frame_) {
    frame_ = frame;
    used_ = 0;
  }
  if (used_ == slots_.size()) slots_.emplace_back();
  Slot& slot = slots_[used_];
  slot.source = source;
  slot.w = cw;
  slot.h = ch;
  slot.dst = {box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
  slot.map = map;
  slot.round = round;
  slot.lastUsed = frame;
  return static_cast<int>(used_++);
}

std::optional<SdlTurnedCopies::Turned> SdlTurnedCopies::Get(int index) {
  Slot& slot = slots_[static_cast<std::size_t>(index)];
  const bool same = slot.drawnWith && slot.drawnSource == slot.source &&
                    slot.drawnMap == slot.map && slot.drawnRound == slot.round &&
                    slot.drawnDst.w == slot.dst.w && slot.drawnDst.h == slot.dst.h &&
                    slot.drawnDst.x == slot.dst.x && slot.drawnDst.y == slot.dst.y;
  if (!same) Turn(slot);
  if (!slot.drawnWith) return std::nullopt;
  return Turned{slot.texture, slot.dst};
}

bool SdlTurnedCopies::Upload(Slot& slot) {
  if (!slot.texture || slot.texW < slot.dst.w || slot.texH < slot.dst.h) {
    if (slot.texture) SDL_DestroyTexture(slot.texture);
    slot.texW = std::max(slot.texW, slot.dst.w);
    slot.texH = std::max(slot.texH, slot.dst.h);
    slot.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, slot.texW, slot.texH);
    if (!slot.texture) return false;
    SDL_SetTextureBlendMode(slot.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(slot.texture, SDL_ScaleModeNearest);
  }
  const SDL_Rect area{0, 0, slot.dst.w, slot.dst.h};
  return SDL_UpdateTexture(slot.texture, &area, slot.pixels.data(), slot.dst.w * 4) == 0;
}

SdlTurnedCopies::Run SdlTurnedCopies::RowRun(const Slot& slot, int y) {
  Run run;
  const Mapping& m = slot.map;
  // The pixels of the row whose centres fall inside the copy, a pixel wider on each side for
  // rounding (those are checked one by one).
  auto inside = [](double f0, double df, double limit, int& lo, int& hi) {
    if (std::fabs(df) < 1e-12) {
      if (f0 < 0 || f0 >= limit) hi = lo - 1;
      return;
    }
    double a = (0 - f0) / df, b = (limit - f0) / df;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, static_cast<int>(std::floor(a)) - 1);
    hi = std::min(hi, static_cast<int>(std::ceil(b)) + 1);
  };
  const double u = m.u0 + m.dudy * y, v = m.v0 + m.dvdy * y;
  int lo = 0, hi = slot.dst.w - 1;
  inside(u, m.dudx, slot.w, lo, hi);
  inside(v, m.dvdx, slot.h, lo, hi);
  if (slot.round) {
    // Only the pixels whose centres lie in the circle: the picture shows nothing outside it.
    const ScreenCircle& c = *slot.round;
    const double dy = slot.dst.y + y + 0.5 - c.cy, chord2 = c.r * c.r - dy * dy;
    if (chord2 < 0) return run;
    const double half = std::sqrt(chord2), x0 = c.cx - slot.dst.x - 0.5;
    lo = std::max(lo, static_cast<int>(std::floor(x0 - half)));
    hi = std::min(hi, static_cast<int>(std::ceil(x0 + half)));
  }
  lo = std::max(lo, 0);
  hi = std::min(hi, slot.dst.w - 1);
  if (hi < lo) return run;
  // Copy positions in 16.16 fixed point, stepped along the row (exact at its first pixel);
  // copies are far smaller than 32768 pixels across (at most twice the screen's size).
  constexpr double kOne = 65536.0;
  run.first = lo;
  run.u = static_cast<std::int32_t>(RoundHalfAway((u + m.dudx * lo) * kOne));
  run.v = static_cast<std::int32_t>(RoundHalfAway((v + m.dvdx * lo) * kOne));
  run.du = static_cast<std::int32_t>(RoundHalfAway(m.dudx * kOne));
  run.dv = static_cast<std::int32_t>(RoundHalfAway(m.dvdx * kOne));
  const auto cw = static_cast<std::uint32_t>(slot.w), ch = static_cast<std::uint32_t>(slot.h);
  // The pixels inside the copy are one run along the row (both positions step linearly): trim
  // the row's ends to it, then the run needs no test per pixel.
  auto within = [&](int x) {
    const auto iu = static_cast<std::uint32_t>((run.u + run.du * (x - run.first)) >> 16);
    const auto iv = static_cast<std::uint32_t>((run.v + run.dv * (x - run.first)) >> 16);
    return iu < cw && iv < ch;
  };
  for (; lo <= hi && !within(lo); ++lo) {
  }
  for (; hi >= lo && !within(hi); --hi) {
  }
  run.lo = lo;
  run.hi = hi;
  return run;
}

void SdlTurnedCopies::TurnInto(int index, const SDL_Rect& area, const RowSink& put) {
  const Slot& slot = slots_[static_cast<std::size_t>(index)];
  const std::uint32_t* src = slot.source->pixels.data();
  // The area in the slot's pixels.
  const int x0 = std::max(area.x - slot.dst.x, 0);
  const int x1 = std::min(area.x + area.w - slot.dst.x, slot.dst.w);
  const int y0 = std::max(area.y - slot.dst.y, 0);
  const int y1 = std::min(area.y + area.h - slot.dst.y, slot.dst.h);
  for (int y = y0; y < y1; ++y) {
    const Run run = RowRun(slot, y);
    // Each row is read from the slot's own start, so its pixels are those of the whole slot.
    const int lo = std::max(run.lo, x0), hi = std::min(run.hi, x1 - 1);
    if (hi < lo) continue;
    const int n = hi - lo + 1;
    if (row_.size() < static_cast<std::size_t>(n)) row_.resize(static_cast<std::size_t>(n));
    SampleRow(row_.data(), n, src, slot.w, run.u + run.du * (lo - run.first),
              run.v + run.dv * (lo - run.first), run.du, run.dv);
    put(slot.dst.x + lo, slot.dst.y + y, row_.data(), n);
  }
}

void SdlTurnedCopies::Turn(Slot& slot) {
  slot.drawnWith = false;
  const std::size_t size = static_cast<std::size_t>(slot.dst.w) * slot.dst.h;
  // Slots are reused in order of use, by whichever pictures are turned: one that once held the
  // rays would keep their pixels' worth for a small picture for good.
  if (slot.pixels.capacity() > 2 * size + 4096) std::vector<std::uint32_t>().swap(slot.pixels);
  slot.pixels.assign(size, 0u);
  const std::uint32_t* src = slot.source->pixels.data();
  for (int y = 0; y < slot.dst.h; ++y) {
    const Run run = RowRun(slot, y);
    if (run.hi < run.lo) continue;
    std::uint32_t* row = slot.pixels.data() + static_cast<std::ptrdiff_t>(y) * slot.dst.w;
    SampleRow(row + run.lo, run.hi - run.lo + 1, src, slot.w, run.u + run.du * (run.lo - run.first),
              run.v + run.dv * (run.lo - run.first), run.du, run.dv);
  }
  if (!Upload(slot)) return;
  slot.drawnWith = true;
  slot.drawnSource = slot.source;
  slot.drawnMap = slot.map;
  slot.drawnRound = slot.round;
  slot.drawnDst = slot.dst;
}

bool SdlTurnedCopies::HoldsAnyOf(std::uint64_t textureId) const {
  return std::any_of(sources_.begin(), sources_.end(),
                     [textureId](const auto& item) { return item.first.texture == textureId; });
}

void SdlTurnedCopies::FreeUnused(long frame) {
  changes_ += static_cast<long>(std::erase_if(sources_, [frame](const auto& item) {
    return UnusedLongEnough(frame, item.second.lastUsed, item.second.pixels.size() * 4);
  }));
  seen_.ForgetOlderThan(frame, kUnusedFramesBeforeFree);
  // Slots are used in order, so the unused ones are at the end.
  while (!slots_.empty() && frame - slots_.back().lastUsed > kUnusedFramesBeforeFree) {
    if (slots_.back().texture) SDL_DestroyTexture(slots_.back().texture);
    slots_.pop_back();
  }
  for (Slot& slot : slots_)
    if (slot.lastUsed != frame) slot.source = nullptr;
}

void SdlTurnedCopies::FreeAll() {
  for (Slot& slot : slots_)
    if (slot.texture) SDL_DestroyTexture(slot.texture);
  slots_.clear();
  sources_.clear();
  seen_.Clear();
  used_ = 0;
}

}  // namespace engine
