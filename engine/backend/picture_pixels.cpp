#include "engine/backend/picture_pixels.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace engine {
namespace {

// Material variant of a straight-alpha pixel whose colour channels are premultiplied, as the
// window holds pixels: alpha, red, green, blue from the top byte down.
std::uint32_t StraightArgb(const int premultiplied[4], Material material) {
  const int a = premultiplied[3];
  std::uint32_t out = static_cast<std::uint32_t>(a) << 24;
  for (int k = 0; k < 3; ++k) {
    int v = 0;
    if (material == Material::WhiteFill) {
      v = a == 0 ? 0 : 255;
    } else if (material == Material::Default && a > 0) {
      v = std::min(255, (premultiplied[k] * 255 + a / 2) / a);
    }
    out |= static_cast<std::uint32_t>(v) << (16 - 8 * k);
  }
  return out;
}

}  // namespace

// Pixels of the material's variant: the picture itself, or flat black / flat white with the
// picture's alpha.
std::vector<std::uint8_t> VariantPixels(const std::vector<std::uint8_t>& pixels,
                                        Material material) {
  std::vector<std::uint8_t> rgba = pixels;
  const std::uint8_t value = material == Material::WhiteFill ? 255 : 0;
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = value;
  return rgba;
}

namespace {

// Where ScaleRegion samples for each of `n` pixels along one direction of the region
// [origin, origin + size) of a picture `texSize` pixels long: the texel position of each pixel's
// centre in 24.8 fixed point, clamped to the region's texel centres, mirrored with `flip`.
// `last` is the region's last whole texel, past which no neighbour is mixed in.
std::vector<int> AxisTexels(float origin, float size, int texSize, int n, bool flip, int& last) {
  const float r0 = std::clamp(origin, 0.f, static_cast<float>(texSize));
  const float r1 = std::clamp(origin + size, r0 + 1.f, static_cast<float>(texSize));
  last = static_cast<int>(r1) - 1;
  std::vector<int> texels(static_cast<std::size_t>(std::max(n, 0)));
  for (int i = 0; i < n; ++i) {
    float f = (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
    if (flip) f = 1.f - f;
    const float p = std::clamp(origin + f * size - 0.5f, r0, r1 - 1.f);
    texels[static_cast<std::size_t>(i)] = static_cast<int>(std::lround(p * 256.f));
  }
  return texels;
}

// The first whole texel of a region along one direction when ScaleRegion's `n` texels are those
// of twice its pixels: pixel 0 at texel 0, pixel 2k + 1 a quarter past texel k, pixel 2k + 2
// three quarters past it, the last pixel at the last texel. Else -1. (The last pixel's texel is
// the region's last texel centre only when the region reaches that texel's far edge, so every
// texel mixed with its neighbour has one inside the region, as the sampler assumes.)
int DoubledStart(const std::vector<int>& texels) {
  const int n = static_cast<int>(texels.size());
  if (n < 2 || n % 2 != 0 || texels[0] < 0 || texels[0] % 256 != 0) return -1;
  const int size = n / 2, start = texels[0] >> 8;
  for (int i = 0; i < n; ++i) {
    int want = 0;
    if (i == n - 1) {
      want = (size - 1) * 256;
    } else if (i > 0) {
      want = i % 2 == 1 ? (i - 1) / 2 * 256 + 64 : (i / 2 - 1) * 256 + 192;
    }
    if (texels[static_cast<std::size_t>(i)] != start * 256 + want) return -1;
  }
  return start;
}

}  // namespace

std::optional<PixelRegion> DoubledRegion(int texW, int texH, const Rect& uv, int w, int h) {
  if (texW <= 0 || texH <= 0 || w != 2 * (w / 2) || h != 2 * (h / 2)) return std::nullopt;
  int lastX = 0, lastY = 0;
  const int x = DoubledStart(AxisTexels(uv.x, uv.width, texW, w, false, lastX));
  const int y = DoubledStart(AxisTexels(uv.y, uv.height, texH, h, false, lastY));
  // (Inside the picture by the same token; checked all the same, since the sampler reads there.)
  if (x < 0 || y < 0 || x + w / 2 > texW || y + h / 2 > texH) return std::nullopt;
  return PixelRegion{x, y, w / 2, h / 2};
}

// The region `uv` of a straight-alpha picture resampled to w x h pixels, mirrored as asked, in
// the material's variant, made straight in the window's pixel order. Sampled bilinearly at pixel
// centres from premultiplied texels clamped to the region, with 8-bit weights, as the engine's
// software renderer samples.
std::vector<std::uint32_t> ScaleRegion(const std::vector<std::uint8_t>& src, int texW, int texH,
                                       const Rect& uv, int w, int h, bool flipX, bool flipY,
                                       Material material, bool& opaque) {
  int iuMax = 0, ivMax = 0;
  const std::vector<int> cols = AxisTexels(uv.x, uv.width, texW, w, flipX, iuMax);
  const std::vector<int> texelRows = AxisTexels(uv.y, uv.height, texH, h, flipY, ivMax);
  const std::size_t stride = static_cast<std::size_t>(texW) * 4;
  std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
  auto premultiplied = [](const std::uint8_t* p, int c[4]) {
    const int a = p[3];
    for (int k = 0; k < 3; ++k) c[k] = (p[k] * a + 127) / 255;
    c[3] = a;
  };
  // Rows [j0, j1); false when one of their pixels is not opaque.
  auto rows = [&](int j0, int j1) {
    bool allOpaque = true;
    for (int j = j0; j < j1; ++j) {
      const int v = texelRows[static_cast<std::size_t>(j)];
      const int iv = v >> 8, fv = v & 0xff;
      const std::uint8_t* row0 = src.data() + static_cast<std::size_t>(iv) * stride;
      const std::uint8_t* row1 = iv < ivMax ? row0 + stride : row0;
      std::uint32_t* dst = out.data() + static_cast<std::size_t>(j) * w;
      for (int i = 0; i < w; ++i, ++dst) {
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
          std::uint32_t argb = 0xff000000u;
          for (int k = 0; k < 3; ++k) {
            const int top = p00[k] + (((p10[k] - p00[k]) * fu) >> 8);
            const int bottom = p01[k] + (((p11[k] - p01[k]) * fu) >> 8);
            argb |= static_cast<std::uint32_t>(top + (((bottom - top) * fv) >> 8)) << (16 - 8 * k);
          }
          *dst = argb;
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
        *dst = StraightArgb(c, material);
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

float ReachFromCentre(const std::vector<std::uint8_t>& rgba, int w, int h) {
  const float cx = static_cast<float>(w) * 0.5f, cy = static_cast<float>(h) * 0.5f;
  float most = 0.f;
  for (int y = 0; y < h; ++y) {
    // The far corner of a pixel row's pixels, across and up or down from the centre.
    const float dy =
        std::max(std::fabs(static_cast<float>(y) - cy), std::fabs(static_cast<float>(y + 1) - cy));
    const std::uint8_t* row = &rgba[static_cast<std::size_t>(y) * w * 4];
    int x0 = 0, x1 = w - 1;  // the row's first and last visible pixels
    while (x0 < w && row[x0 * 4 + 3] == 0) ++x0;
    if (x0 == w) continue;
    while (row[x1 * 4 + 3] == 0) --x1;
    const float dx = std::max(std::fabs(static_cast<float>(x0) - cx),
                              std::fabs(static_cast<float>(x1 + 1) - cx));
    most = std::max(most, dx * dx + dy * dy);
  }
  return std::sqrt(most);
}

}  // namespace engine
