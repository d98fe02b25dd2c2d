#include "engine/render/software_renderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <thread>

namespace engine {

namespace {

struct Span {
  float x0, x1;
};

// Everything a row loop needs about one quad: the inverse mapping from screen pixels to
// texture coordinates, and its material and tint in 0..256 fixed point.
struct QuadJob {
  const std::uint8_t* tex = nullptr;  // premultiplied, or null for a flat quad
  int texW = 0;
  float u0 = 0, v0 = 0, uMax = 0, vMax = 0;  // sampling clamp (texel centres)
  // (s, t) = quad parameters at screen (x, y): s = sx*x + sy*y + s0, same for t.
  float sx, sy, s0, tx, ty, t0;
  float uvx, uvy, uvw, uvh;  // region
  int minY, maxY;
  float clipX0, clipX1;
  int tr, tg, tb, ta;  // tint in 0..256
  Material material;
};

// Pixels are handled as 32-bit words (bytes r, g, b, a in memory order), two 8-bit channels
// per 16-bit lane at a time, so a bilinear sample or a blend costs a few multiplies.
inline std::uint32_t Load(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}

inline void Store(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
  p[3] = static_cast<std::uint8_t>(v >> 24);
}

// a + (b - a) * f / 256 per channel; f in [0, 256].
inline std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
  const std::uint32_t g = 256 - f;
  const std::uint32_t rb = (((a & 0xff00ffu) * g + (b & 0xff00ffu) * f) >> 8) & 0xff00ffu;
  const std::uint32_t ag = (((a >> 8) & 0xff00ffu) * g + ((b >> 8) & 0xff00ffu) * f) & 0xff00ff00u;
  return rb | ag;
}

// Premultiplied source over the destination. Channels never exceed alpha in the source, so the
// sum cannot carry into the next channel.
inline void Blend(std::uint8_t* d, std::uint32_t src) {
  const std::uint32_t a = src >> 24;
  if (a == 0) return;
  if (a == 255) {
    Store(d, src);
    return;
  }
  const std::uint32_t inv = 256 - a;
  const std::uint32_t dst = Load(d);
  const std::uint32_t rb = (((dst & 0xff00ffu) * inv) >> 8) & 0xff00ffu;
  const std::uint32_t ag = (((dst >> 8) & 0xff00ffu) * inv) & 0xff00ff00u;
  Store(d, src + (rb | ag));
}

inline std::uint32_t Shade(std::uint32_t c, const QuadJob& q) {
  const std::uint32_t a = c >> 24;
  switch (q.material) {
    case Material::Default: {
      if (q.tr == 256 && q.tg == 256 && q.tb == 256 && q.ta == 256) return c;
      const std::uint32_t r = ((c & 0xffu) * q.tr * q.ta + 32768) >> 16;
      const std::uint32_t g = (((c >> 8) & 0xffu) * q.tg * q.ta + 32768) >> 16;
      const std::uint32_t b = (((c >> 16) & 0xffu) * q.tb * q.ta + 32768) >> 16;
      const std::uint32_t na = (a * q.ta + 128) >> 8;
      return r | (g << 8) | (b << 16) | (na << 24);
    }
    case Material::Silhouette:
      return ((a * q.ta + 128) >> 8) << 24;
    case Material::WhiteFill: {
      const std::uint32_t na = (a * q.ta + 128) >> 8;
      const std::uint32_t r = (na * q.tr + 128) >> 8;
      const std::uint32_t g = (na * q.tg + 128) >> 8;
      const std::uint32_t b = (na * q.tb + 128) >> 8;
      return r | (g << 8) | (b << 16) | (na << 24);
    }
  }
  return c;
}

void DrawRow(const QuadJob& q, int row, int height, int width, std::uint8_t* out) {
  const float y = static_cast<float>(row) + 0.5f;  // screen y of the pixel centre
  // Solve 0 <= s <= 1 and 0 <= t <= 1 for x along this row.
  float lo = q.clipX0, hi = q.clipX1;
  auto limit = [&](float ax, float base) {
    // base + ax * x in [0, 1]
    if (std::fabs(ax) < 1e-12f) {
      if (base < 0.f || base > 1.f) hi = lo - 1.f;
      return;
    }
    float a = (0.f - base) / ax, b = (1.f - base) / ax;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
  };
  limit(q.sx, q.sy * y + q.s0);
  limit(q.tx, q.ty * y + q.t0);
  if (hi < lo) return;
  // Clamped to the image while still floats: a far-off edge must not overflow the int.
  lo = std::max(lo, 0.f);
  hi = std::min(hi, static_cast<float>(width));
  if (!(hi >= lo)) return;
  const int xStart = std::max(0, static_cast<int>(std::ceil(lo - 0.5f)));
  const int xEnd = std::min(width - 1, static_cast<int>(std::floor(hi - 0.5f)));
  if (xEnd < xStart) return;
  std::uint8_t* line = out + static_cast<std::size_t>(height - 1 - row) * width * 4;
  if (!q.tex) {
    const std::uint32_t c = Shade(0xffffffffu, q);
    for (int x = xStart; x <= xEnd; ++x) Blend(line + static_cast<std::size_t>(x) * 4, c);
    return;
  }
  // Texel coordinates (rows from the top; t = 0 is the region's bottom edge) in 16.16 fixed
  // point, stepped along the row.
  const float cx = static_cast<float>(xStart) + 0.5f;
  const float s = q.sx * cx + q.sy * y + q.s0;
  const float t = q.tx * cx + q.ty * y + q.t0;
  constexpr float kOne = 65536.f;
  std::int64_t u = std::llround((q.uvx + s * q.uvw - 0.5f) * kOne);
  std::int64_t v = std::llround((q.uvy + (1.f - t) * q.uvh - 0.5f) * kOne);
  const std::int64_t du = std::llround(q.sx * q.uvw * kOne);
  const std::int64_t dv = std::llround(-q.tx * q.uvh * kOne);
  const std::int64_t u0 = std::llround(q.u0 * kOne), u1 = std::llround(q.uMax * kOne);
  const std::int64_t v0 = std::llround(q.v0 * kOne), v1 = std::llround(q.vMax * kOne);
  const int iuMax = static_cast<int>(u1 >> 16), ivMax = static_cast<int>(v1 >> 16);
  const std::size_t stride = static_cast<std::size_t>(q.texW) * 4;
  for (int x = xStart; x <= xEnd; ++x, u += du, v += dv) {
    const std::int64_t cu = std::clamp(u, u0, u1), cv = std::clamp(v, v0, v1);
    const int iu = static_cast<int>(cu >> 16), iv = static_cast<int>(cv >> 16);
    const std::uint32_t fu = static_cast<std::uint32_t>((cu >> 8) & 0xff);
    const std::uint32_t fv = static_cast<std::uint32_t>((cv >> 8) & 0xff);
    const std::uint8_t* p00 =
        q.tex + static_cast<std::size_t>(iv) * stride + static_cast<std::size_t>(iu) * 4;
    const std::size_t right = iu < iuMax ? 4 : 0;
    const std::size_t down = iv < ivMax ? stride : 0;
    const std::uint32_t c00 = Load(p00), c10 = Load(p00 + right);
    const std::uint32_t c01 = Load(p00 + down), c11 = Load(p00 + down + right);
    if ((c00 | c10 | c01 | c11) >> 24 == 0) continue;  // fully transparent here
    const std::uint32_t c = Mix(Mix(c00, c10, fu), Mix(c01, c11, fu), fv);
    Blend(line + static_cast<std::size_t>(x) * 4, Shade(c, q));
  }
}

int Fixed(float c) { return static_cast<int>(std::lround(std::clamp(c, 0.f, 1.f) * 256.f)); }

}  // namespace

std::uint32_t RgbaImage::Pixel(int x, int y) const {
  const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

SoftwareRenderer::SoftwareRenderer(int threads) : threads_(threads) {
  if (threads_ <= 0)
    threads_ = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 16);
}

const SoftwareRenderer::Premultiplied& SoftwareRenderer::Prepare(const Texture& t) {
  auto it = cache_.find(t.id);
  if (it != cache_.end() && it->second.width == t.width && it->second.height == t.height)
    return it->second;
  // Decodes the picture here, on the calling thread, before the rows fan out to threads.
  const std::vector<std::uint8_t>& src = t.Pixels();
  Premultiplied p;
  p.width = t.width;
  p.height = t.height;
  p.rgba.resize(src.size());
  for (std::size_t i = 0; i + 3 < src.size(); i += 4) {
    const int a = src[i + 3];
    for (int k = 0; k < 3; ++k)
      p.rgba[i + k] = static_cast<std::uint8_t>((src[i + k] * a + 127) / 255);
    p.rgba[i + 3] = static_cast<std::uint8_t>(a);
  }
  t.DropPixels();  // the premultiplied copy is all this renderer reads
  return cache_[t.id] = std::move(p);
}

RgbaImage SoftwareRenderer::Render(const DrawList& list) {
  RgbaImage img;
  img.width = std::max(0, list.width);
  img.height = std::max(0, list.height);
  img.rgba.resize(static_cast<std::size_t>(img.width) * img.height * 4);
  const std::uint8_t clear[4] = {
      static_cast<std::uint8_t>(std::lround(ClampToUnit(list.clear.r * list.clear.a) * 255.f)),
      static_cast<std::uint8_t>(std::lround(ClampToUnit(list.clear.g * list.clear.a) * 255.f)),
      static_cast<std::uint8_t>(std::lround(ClampToUnit(list.clear.b * list.clear.a) * 255.f)),
      static_cast<std::uint8_t>(std::lround(ClampToUnit(list.clear.a) * 255.f))};
  for (std::size_t i = 0; i < img.rgba.size(); i += 4) std::copy(clear, clear + 4, &img.rgba[i]);
  if (img.width == 0 || img.height == 0) return img;

  std::vector<QuadJob> jobs;
  jobs.reserve(list.quads.size());
  for (const DrawQuad& dq : list.quads) {
    if (!dq.InReach()) continue;
    QuadJob q{};
    const Vec2 o = dq.corners[0];
    const Vec2 e1 = dq.corners[3] - o;  // s direction (bottom edge)
    const Vec2 e2 = dq.corners[1] - o;  // t direction (left edge)
    const float det = e1.x * e2.y - e1.y * e2.x;
    if (std::fabs(det) < 1e-6f || dq.tint.a <= 0.f) continue;
    const float inv = 1.f / det;
    q.sx = e2.y * inv;
    q.sy = -e2.x * inv;
    q.s0 = -(q.sx * o.x + q.sy * o.y);
    q.tx = -e1.y * inv;
    q.ty = e1.x * inv;
    q.t0 = -(q.tx * o.x + q.ty * o.y);
    float minY = o.y, maxY = o.y, minX = o.x, maxX = o.x;
    for (const Vec2& c : dq.corners) {
      minY = std::min(minY, c.y);
      maxY = std::max(maxY, c.y);
      minX = std::min(minX, c.x);
      maxX = std::max(maxX, c.x);
    }
    q.clipX0 = minX;
    q.clipX1 = maxX;
    if (dq.clipped) {
      q.clipX0 = std::max(q.clipX0, dq.clip.x);
      q.clipX1 = std::min(q.clipX1, dq.clip.x + dq.clip.width);
      minY = std::max(minY, dq.clip.y);
      maxY = std::min(maxY, dq.clip.y + dq.clip.height);
    }
    if (!(minY <= maxY)) continue;  // also a clip rectangle that is not a number
    const float rows = static_cast<float>(img.height);
    q.minY = std::max(0, static_cast<int>(std::ceil(std::clamp(minY, -1.f, rows) - 0.5f)));
    q.maxY =
        std::min(img.height - 1, static_cast<int>(std::floor(std::clamp(maxY, -1.f, rows) - 0.5f)));
    if (q.maxY < q.minY || q.clipX1 < q.clipX0) continue;
    const Premultiplied* prepared = nullptr;
    if (dq.texture) {
      // A picture without pixels (empty, or failed to decode) draws nothing.
      if (dq.texture->width <= 0 || dq.texture->height <= 0) continue;
      prepared = &Prepare(*dq.texture);
      if (prepared->rgba.size() < static_cast<std::size_t>(prepared->width) * prepared->height * 4)
        continue;
    }
    if (prepared) {
      const Premultiplied& p = *prepared;
      q.tex = p.rgba.data();
      q.texW = p.width;
      // The region, clamped into the texture, bounds the sampling.
      const float rx0 = std::clamp(dq.uv.x, 0.f, static_cast<float>(p.width));
      const float ry0 = std::clamp(dq.uv.y, 0.f, static_cast<float>(p.height));
      const float rx1 = std::clamp(dq.uv.x + dq.uv.width, rx0, static_cast<float>(p.width));
      const float ry1 = std::clamp(dq.uv.y + dq.uv.height, ry0, static_cast<float>(p.height));
      if (rx1 - rx0 < 1.f || ry1 - ry0 < 1.f) continue;
      q.uvx = dq.uv.x;
      q.uvy = dq.uv.y;
      q.uvw = dq.uv.width;
      q.uvh = dq.uv.height;
      q.u0 = rx0;
      q.v0 = ry0;
      q.uMax = rx1 - 1.f;
      q.vMax = ry1 - 1.f;
    }
    q.tr = Fixed(dq.tint.r);
    q.tg = Fixed(dq.tint.g);
    q.tb = Fixed(dq.tint.b);
    q.ta = Fixed(dq.tint.a);
    q.material = dq.material;
    jobs.push_back(q);
  }

  // Each thread owns a band of rows and draws every quad into it in order, so the result does
  // not depend on the number of threads.
  const int bands = std::min(threads_, img.height);
  auto work = [&](int band) {
    const int y0 = img.height * band / bands, y1 = img.height * (band + 1) / bands;
    for (const QuadJob& q : jobs) {
      const int from = std::max(q.minY, y0), to = std::min(q.maxY, y1 - 1);
      for (int row = from; row <= to; ++row)
        DrawRow(q, row, img.height, img.width, img.rgba.data());
    }
  };
  if (bands <= 1 || jobs.empty()) {
    work(0);
    for (int b = 1; b < bands; ++b) work(b);
  } else {
    std::vector<std::thread> pool;
    for (int b = 1; b < bands; ++b) pool.emplace_back(work, b);
    work(0);
    for (auto& t : pool) t.join();
  }
  // Back to straight alpha for the file.
  for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
    const int a = img.rgba[i + 3];
    if (a == 0 || a == 255) continue;
    for (int k = 0; k < 3; ++k)
      img.rgba[i + k] =
          static_cast<std::uint8_t>(std::min(255, (img.rgba[i + k] * 255 + a / 2) / a));
  }
  return img;
}

bool WritePng(const RgbaImage& image, const std::string& path) {
  if (image.width <= 0 || image.height <= 0) return false;
  return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4) != 0;
}

}  // namespace engine
