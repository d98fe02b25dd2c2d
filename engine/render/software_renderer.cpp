#include "engine/render/software_renderer.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include <stb_image_write.h>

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

// Straight-alpha source over the destination, both 8-bit; the source comes premultiplied.
inline void Blend(std::uint8_t* d, int r, int g, int b, int a) {
  if (a <= 0) return;
  const int inv = 255 - a;
  d[0] = static_cast<std::uint8_t>(r + (d[0] * inv + 127) / 255);
  d[1] = static_cast<std::uint8_t>(g + (d[1] * inv + 127) / 255);
  d[2] = static_cast<std::uint8_t>(b + (d[2] * inv + 127) / 255);
  d[3] = static_cast<std::uint8_t>(a + (d[3] * inv + 127) / 255);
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
  const int xStart = std::max(0, static_cast<int>(std::ceil(lo - 0.5f)));
  const int xEnd = std::min(width - 1, static_cast<int>(std::floor(hi - 0.5f)));
  if (xEnd < xStart) return;
  std::uint8_t* line = out + static_cast<std::size_t>(height - 1 - row) * width * 4;
  const float cx = static_cast<float>(xStart) + 0.5f;
  float s = q.sx * cx + q.sy * y + q.s0;
  float t = q.tx * cx + q.ty * y + q.t0;
  for (int x = xStart; x <= xEnd; ++x, s += q.sx, t += q.tx) {
    int r = 255, g = 255, b = 255, a = 255;
    if (q.tex) {
      // Texel space, rows from the top: t = 0 is the region's bottom edge.
      const float u = std::clamp(q.uvx + s * q.uvw - 0.5f, q.u0, q.uMax);
      const float v = std::clamp(q.uvy + (1.f - t) * q.uvh - 0.5f, q.v0, q.vMax);
      const int iu = static_cast<int>(u), iv = static_cast<int>(v);
      const int fu = static_cast<int>((u - static_cast<float>(iu)) * 256.f);
      const int fv = static_cast<int>((v - static_cast<float>(iv)) * 256.f);
      const int iu1 = std::min(iu + 1, static_cast<int>(q.uMax + 0.5f));
      const int iv1 = std::min(iv + 1, static_cast<int>(q.vMax + 0.5f));
      const std::uint8_t* p00 = q.tex + (static_cast<std::size_t>(iv) * q.texW + iu) * 4;
      const std::uint8_t* p10 = q.tex + (static_cast<std::size_t>(iv) * q.texW + iu1) * 4;
      const std::uint8_t* p01 = q.tex + (static_cast<std::size_t>(iv1) * q.texW + iu) * 4;
      const std::uint8_t* p11 = q.tex + (static_cast<std::size_t>(iv1) * q.texW + iu1) * 4;
      int c[4];
      for (int k = 0; k < 4; ++k) {
        const int top = p00[k] * (256 - fu) + p10[k] * fu;
        const int bottom = p01[k] * (256 - fu) + p11[k] * fu;
        c[k] = (top * (256 - fv) + bottom * fv + 32768) >> 16;
      }
      r = c[0];
      g = c[1];
      b = c[2];
      a = c[3];
    }
    switch (q.material) {
      case Material::Default:
        r = (r * q.tr * q.ta + 32768) >> 16;
        g = (g * q.tg * q.ta + 32768) >> 16;
        b = (b * q.tb * q.ta + 32768) >> 16;
        a = (a * q.ta + 128) >> 8;
        break;
      case Material::Silhouette:
        a = (a * q.ta + 128) >> 8;
        r = g = b = 0;
        break;
      case Material::WhiteFill:
        a = (a * q.ta + 128) >> 8;
        r = (a * q.tr + 128) >> 8;
        g = (a * q.tg + 128) >> 8;
        b = (a * q.tb + 128) >> 8;
        break;
    }
    Blend(line + static_cast<std::size_t>(x) * 4, r, g, b, a);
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
    threads_ = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
}

const SoftwareRenderer::Premultiplied& SoftwareRenderer::Prepare(const Texture& t) {
  auto it = cache_.find(t.id);
  if (it != cache_.end() && it->second.width == t.width && it->second.height == t.height)
    return it->second;
  Premultiplied p;
  p.width = t.width;
  p.height = t.height;
  p.rgba.resize(t.rgba.size());
  for (std::size_t i = 0; i + 3 < t.rgba.size(); i += 4) {
    const int a = t.rgba[i + 3];
    for (int k = 0; k < 3; ++k)
      p.rgba[i + k] = static_cast<std::uint8_t>((t.rgba[i + k] * a + 127) / 255);
    p.rgba[i + 3] = static_cast<std::uint8_t>(a);
  }
  return cache_[t.id] = std::move(p);
}

RgbaImage SoftwareRenderer::Render(const DrawList& list) {
  RgbaImage img;
  img.width = std::max(0, list.width);
  img.height = std::max(0, list.height);
  img.rgba.resize(static_cast<std::size_t>(img.width) * img.height * 4);
  const std::uint8_t clear[4] = {
      static_cast<std::uint8_t>(std::lround(Clamp01(list.clear.r * list.clear.a) * 255.f)),
      static_cast<std::uint8_t>(std::lround(Clamp01(list.clear.g * list.clear.a) * 255.f)),
      static_cast<std::uint8_t>(std::lround(Clamp01(list.clear.b * list.clear.a) * 255.f)),
      static_cast<std::uint8_t>(std::lround(Clamp01(list.clear.a) * 255.f))};
  for (std::size_t i = 0; i < img.rgba.size(); i += 4) std::copy(clear, clear + 4, &img.rgba[i]);
  if (img.width == 0 || img.height == 0) return img;

  std::vector<QuadJob> jobs;
  jobs.reserve(list.quads.size());
  for (const DrawQuad& dq : list.quads) {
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
    q.minY = std::max(0, static_cast<int>(std::ceil(minY - 0.5f)));
    q.maxY = std::min(img.height - 1, static_cast<int>(std::floor(maxY - 0.5f)));
    if (q.maxY < q.minY || q.clipX1 < q.clipX0) continue;
    if (dq.texture && dq.texture->width > 0 && dq.texture->height > 0 &&
        dq.texture->rgba.size() >=
            static_cast<std::size_t>(dq.texture->width) * dq.texture->height * 4) {
      const Premultiplied& p = Prepare(*dq.texture);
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
      for (int row = from; row <= to; ++row) DrawRow(q, row, img.height, img.width, img.rgba.data());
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
      img.rgba[i + k] = static_cast<std::uint8_t>(std::min(255, (img.rgba[i + k] * 255 + a / 2) / a));
  }
  return img;
}

bool WritePng(const RgbaImage& image, const std::string& path) {
  if (image.width <= 0 || image.height <= 0) return false;
  return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4) != 0;
}

}  // namespace engine
