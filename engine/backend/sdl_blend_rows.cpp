#include "engine/backend/sdl_blend_rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__)) && \
    (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define PZ_ROWS_AVX2 1
#endif

#include <cstddef>

namespace engine {
namespace {

// x / 255 rounded down, for x up to 255 * 255: how SDL divides its products.
inline std::uint32_t Div255(std::uint32_t x) { return x / 255; }

inline std::uint32_t Channel(std::uint32_t p, int shift) { return (p >> shift) & 0xffu; }

// The untinted blend of one pixel: each channel (alpha in the top byte too, against a source
// alpha of 255) weighted by the source's alpha and its complement, each product cut to its top
// 8 bits. A clear source leaves the target, an opaque one replaces it.
inline std::uint32_t BlendPixel(std::uint32_t s, std::uint32_t d) {
  const std::uint32_t a = s >> 24;
  if (a == 0) return d;
  if (a == 255) return s;
  std::uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8)
    out |= (((Channel(s, shift) * a) >> 8) + ((Channel(d, shift) * (255 - a)) >> 8)) << shift;
  return out | ((((a * 255) >> 8) + ((Channel(d, 24) * (255 - a)) >> 8)) << 24);
}

#if defined(__SSE2__)
// Four pixels of BlendRow at once, 16 bits a channel.
inline __m128i BlendFour(__m128i s, __m128i d) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i low8 = _mm_set1_epi16(0xff);
  // 255 in the alpha lane of each pixel: the source's own alpha counts whole there.
  const __m128i alphaLane = _mm_set_epi16(0xff, 0, 0, 0, 0xff, 0, 0, 0);
  auto half = [&](__m128i s16, __m128i d16) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xff), 0xff);
    const __m128i sw = _mm_or_si128(a, alphaLane);
    const __m128i dw = _mm_xor_si128(a, low8);  // 255 - alpha
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, sw), 8),
                         _mm_srli_epi16(_mm_mullo_epi16(d16, dw), 8));
  };
  const __m128i mixed =
      _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                       half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
  const __m128i alpha = _mm_srli_epi32(s, 24);
  const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
  const __m128i opaque = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(0xff));
  const __m128i blended = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, mixed));
  return _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, blended));
}
#endif

}  // namespace

std::vector<std::uint32_t> RgbaToArgb(const std::vector<std::uint8_t>& rgba) {
  std::vector<std::uint32_t> out(rgba.size() / 4);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::uint8_t* p = &rgba[i * 4];
    out[i] = (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) |
             (std::uint32_t{p[1]} << 8) | p[2];
  }
  return out;
}

namespace {

void BlendRowPlain(std::uint32_t* dst, const std::uint32_t* src, int n) {
  for (int x = 0; x < n; ++x) dst[x] = BlendPixel(src[x], dst[x]);
}

#if defined(__SSE2__)
void BlendRowSse2(std::uint32_t* dst, const std::uint32_t* src, int n) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i top = _mm_set1_epi32(static_cast<int>(0xff000000u));
  int x = 0;
  for (; x + 4 <= n; x += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
    const __m128i alpha = _mm_and_si128(s, top);
    // Runs of clear or opaque pixels (most of a picture) skip the arithmetic.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xffff) continue;
    auto* d = reinterpret_cast<__m128i*>(dst + x);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, top)) == 0xffff) {
      _mm_storeu_si128(d, s);
      continue;
    }
    _mm_storeu_si128(d, BlendFour(s, _mm_loadu_si128(d)));
  }
  BlendRowPlain(dst + x, src + x, n - x);
}
#endif

#if defined(PZ_ROWS_AVX2)
// BlendFour's arithmetic on the 16-bit channels of four pixels, in both 128-bit halves.
__attribute__((target("avx2"))) inline __m256i BlendHalfAvx2(__m256i s16, __m256i d16) {
  const __m256i low8 = _mm256_set1_epi16(0xff);
  const __m256i alphaLane =
      _mm256_set_epi16(0xff, 0, 0, 0, 0xff, 0, 0, 0, 0xff, 0, 0, 0, 0xff, 0, 0, 0);
  const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xff), 0xff);
  const __m256i sw = _mm256_or_si256(a, alphaLane);
  const __m256i dw = _mm256_xor_si256(a, low8);
  return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s16, sw), 8),
                          _mm256_srli_epi16(_mm256_mullo_epi16(d16, dw), 8));
}

// BlendRowSse2 eight pixels at a time.
__attribute__((target("avx2"))) void BlendRowAvx2(std::uint32_t* dst, const std::uint32_t* src,
                                                  int n) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i top = _mm256_set1_epi32(static_cast<int>(0xff000000u));
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
    const __m256i alpha = _mm256_and_si256(s, top);
    const __m256i clear = _mm256_cmpeq_epi32(alpha, zero);
    if (_mm256_movemask_epi8(clear) == -1) continue;
    auto* p = reinterpret_cast<__m256i*>(dst + x);
    const __m256i opaque = _mm256_cmpeq_epi32(alpha, top);
    if (_mm256_movemask_epi8(opaque) == -1) {
      _mm256_storeu_si256(p, s);
      continue;
    }
    const __m256i d = _mm256_loadu_si256(p);
    const __m256i mixed = _mm256_packus_epi16(
        BlendHalfAvx2(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero)),
        BlendHalfAvx2(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero)));
    const __m256i blended = _mm256_blendv_epi8(mixed, s, opaque);
    _mm256_storeu_si256(p, _mm256_blendv_epi8(blended, d, clear));
  }
  BlendRowSse2(dst + x, src + x, n - x);
}
#endif

}  // namespace

namespace {

void BlendRowTintedPlain(std::uint32_t* dst, const std::uint32_t* src, int n, RowTint tint,
                         bool srcAlpha, bool dstAlpha) {
  for (int x = 0; x < n; ++x) {
    const std::uint32_t s = src[x], d = dst[x];
    std::uint32_t r = Div255(Channel(s, 16) * tint.r);
    std::uint32_t g = Div255(Channel(s, 8) * tint.g);
    std::uint32_t b = Div255(Channel(s, 0) * tint.b);
    const std::uint32_t a = Div255((srcAlpha ? Channel(s, 24) : 255u) * tint.a);
    if (a < 255) {
      r = Div255(r * a);
      g = Div255(g * a);
      b = Div255(b * a);
    }
    const std::uint32_t keep = 255 - a;
    r += Div255(keep * Channel(d, 16));
    g += Div255(keep * Channel(d, 8));
    b += Div255(keep * Channel(d, 0));
    const std::uint32_t top = dstAlpha ? a + Div255(keep * Channel(d, 24)) : 0u;
    dst[x] = (top << 24) | (r << 16) | (g << 8) | b;
  }
}

// The tinted blend on 16-bit channels (blue, green, red, alpha a pixel), without its test of
// alpha 255: premultiplying by 255 changes nothing. Every product is at most 255 * 255, and
// t / 255 rounded down is (t + 1 + (t >> 8)) >> 8 there.
#if defined(__SSE2__)
inline __m128i Div255Lanes(__m128i t) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_set1_epi16(1)), _mm_srli_epi16(t, 8)),
                        8);
}

inline __m128i TintHalf(__m128i s16, __m128i d16, __m128i tint16) {
  const __m128i alphaLane = _mm_set_epi16(0xff, 0, 0, 0, 0xff, 0, 0, 0);
  const __m128i tinted = Div255Lanes(_mm_mullo_epi16(s16, tint16));  // alpha lane: the alpha
  const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(tinted, 0xff), 0xff);
  const __m128i premultiplied = Div255Lanes(_mm_mullo_epi16(tinted, _mm_or_si128(a, alphaLane)));
  const __m128i kept = Div255Lanes(_mm_mullo_epi16(d16, _mm_xor_si128(a, _mm_set1_epi16(0xff))));
  return _mm_add_epi16(premultiplied, kept);
}

void BlendRowTintedSse2(std::uint32_t* dst, const std::uint32_t* src, int n, RowTint tint,
                        bool srcAlpha, bool dstAlpha) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i tint16 =
      _mm_set_epi16(tint.a, tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b);
  const __m128i opaque = _mm_set1_epi32(srcAlpha ? 0 : static_cast<int>(0xff000000u));
  const __m128i mask = _mm_set1_epi32(dstAlpha ? -1 : 0x00ffffff);
  int x = 0;
  for (; x + 4 <= n; x += 4) {
    const __m128i s =
        _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x)), opaque);
    auto* p = reinterpret_cast<__m128i*>(dst + x);
    const __m128i d = _mm_loadu_si128(p);
    const __m128i out =
        _mm_packus_epi16(TintHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), tint16),
                         TintHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), tint16));
    _mm_storeu_si128(p, _mm_and_si128(out, mask));
  }
  BlendRowTintedPlain(dst + x, src + x, n - x, tint, srcAlpha, dstAlpha);
}
#endif

#if defined(PZ_ROWS_AVX2)
__attribute__((target("avx2"))) inline __m256i Div255LanesAvx2(__m256i t) {
  return _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_add_epi16(t, _mm256_set1_epi16(1)), _mm256_srli_epi16(t, 8)), 8);
}

__attribute__((target("avx2"))) inline __m256i TintHalfAvx2(__m256i s16, __m256i d16,
                                                            __m256i tint16) {
  const __m256i alphaLane =
      _mm256_set_epi16(0xff, 0, 0, 0, 0xff, 0, 0, 0, 0xff, 0, 0, 0, 0xff, 0, 0, 0);
  const __m256i tinted = Div255LanesAvx2(_mm256_mullo_epi16(s16, tint16));
  const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(tinted, 0xff), 0xff);
  const __m256i premultiplied =
      Div255LanesAvx2(_mm256_mullo_epi16(tinted, _mm256_or_si256(a, alphaLane)));
  const __m256i kept =
      Div255LanesAvx2(_mm256_mullo_epi16(d16, _mm256_xor_si256(a, _mm256_set1_epi16(0xff))));
  return _mm256_add_epi16(premultiplied, kept);
}

__attribute__((target("avx2"))) void BlendRowTintedAvx2(std::uint32_t* dst,
                                                        const std::uint32_t* src, int n,
                                                        RowTint tint, bool srcAlpha,
                                                        bool dstAlpha) {
  const __m256i zero = _mm256_setzero_si256();
  const short ta = tint.a, tr = tint.r, tg = tint.g, tb = tint.b;
  const __m256i tint16 =
      _mm256_set_epi16(ta, tr, tg, tb, ta, tr, tg, tb, ta, tr, tg, tb, ta, tr, tg, tb);
  const __m256i opaque = _mm256_set1_epi32(srcAlpha ? 0 : static_cast<int>(0xff000000u));
  const __m256i mask = _mm256_set1_epi32(dstAlpha ? -1 : 0x00ffffff);
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    const __m256i s =
        _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x)), opaque);
    auto* p = reinterpret_cast<__m256i*>(dst + x);
    const __m256i d = _mm256_loadu_si256(p);
    const __m256i out = _mm256_packus_epi16(
        TintHalfAvx2(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), tint16),
        TintHalfAvx2(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), tint16));
    _mm256_storeu_si256(p, _mm256_and_si256(out, mask));
  }
  BlendRowTintedSse2(dst + x, src + x, n - x, tint, srcAlpha, dstAlpha);
}
#endif

}  // namespace

void FadeRow(std::uint32_t* dst, const std::uint32_t* src, int n, std::uint8_t alpha) {
  // Each channel moves from the target's value toward the source's by alpha / 256 of the way,
  // rounded down (toward the smaller value when it falls).
  const int a = alpha;
  for (int x = 0; x < n; ++x) {
    const std::uint32_t s = src[x], d = dst[x];
    std::uint32_t out = d & 0xff000000u;
    for (int shift = 0; shift < 24; shift += 8) {
      const int dc = static_cast<int>(Channel(d, shift));
      const int moved = dc + (((static_cast<int>(Channel(s, shift)) - dc) * a) >> 8);
      out |= static_cast<std::uint32_t>(moved & 0xff) << shift;
    }
    dst[x] = out;
  }
}

namespace {

// The colour premultiplied by its alpha, added to each channel kept by the complement.
struct Fill {
  std::uint32_t keep, r, g, b, a, mask;
  Fill(RowTint color, bool dstAlpha)
      : keep(255u - color.a),
        r(Div255(std::uint32_t{color.r} * color.a)),
        g(Div255(std::uint32_t{color.g} * color.a)),
        b(Div255(std::uint32_t{color.b} * color.a)),
        a(dstAlpha ? color.a : 0u),
        mask(dstAlpha ? 0xffffffffu : 0x00ffffffu) {}
};

void FillRowPlain(std::uint32_t* dst, int n, const Fill& f) {
  for (int x = 0; x < n; ++x) {
    const std::uint32_t d = dst[x];
    const std::uint32_t top = Div255(f.keep * Channel(d, 24)) + f.a;
    dst[x] =
        ((top << 24) | ((Div255(f.keep * Channel(d, 16)) + f.r) << 16) |
         ((Div255(f.keep * Channel(d, 8)) + f.g) << 8) | (Div255(f.keep * Channel(d, 0)) + f.b)) &
        f.mask;
  }
}

#if defined(__SSE2__)
void FillRowSse2(std::uint32_t* dst, int n, const Fill& f) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i keep16 = _mm_set1_epi16(static_cast<short>(f.keep));
  const __m128i add16 =
      _mm_set_epi16(static_cast<short>(f.a), static_cast<short>(f.r), static_cast<short>(f.g),
                    static_cast<short>(f.b), static_cast<short>(f.a), static_cast<short>(f.r),
                    static_cast<short>(f.g), static_cast<short>(f.b));
  const __m128i one = _mm_set1_epi16(1);
  const __m128i mask = _mm_set1_epi32(static_cast<int>(f.mask));
  // t / 255 rounded down for t up to 255 * 255 is (t + 1 + (t >> 8)) >> 8.
  auto half = [&](__m128i d16) {
    const __m128i t = _mm_mullo_epi16(d16, keep16);
    const __m128i q = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, one), _mm_srli_epi16(t, 8)), 8);
    return _mm_add_epi16(q, add16);
  };
  int x = 0;
  for (; x + 4 <= n; x += 4) {
    auto* p = reinterpret_cast<__m128i*>(dst + x);
    const __m128i d = _mm_loadu_si128(p);
    const __m128i out =
        _mm_packus_epi16(half(_mm_unpacklo_epi8(d, zero)), half(_mm_unpackhi_epi8(d, zero)));
    _mm_storeu_si128(p, _mm_and_si128(out, mask));
  }
  FillRowPlain(dst + x, n - x, f);
}
#endif

#if defined(PZ_ROWS_AVX2)
// FillRowSse2's arithmetic on the 16-bit channels of four pixels, in both 128-bit halves.
__attribute__((target("avx2"))) inline __m256i FillHalfAvx2(__m256i d16, __m256i keep16,
                                                            __m256i add16) {
  const __m256i t = _mm256_mullo_epi16(d16, keep16);
  const __m256i q = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_add_epi16(t, _mm256_set1_epi16(1)), _mm256_srli_epi16(t, 8)), 8);
  return _mm256_add_epi16(q, add16);
}

__attribute__((target("avx2"))) void FillRowAvx2(std::uint32_t* dst, int n, const Fill& f) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i keep16 = _mm256_set1_epi16(static_cast<short>(f.keep));
  const auto a = static_cast<short>(f.a), r = static_cast<short>(f.r);
  const auto g = static_cast<short>(f.g), b = static_cast<short>(f.b);
  const __m256i add16 = _mm256_set_epi16(a, r, g, b, a, r, g, b, a, r, g, b, a, r, g, b);
  const __m256i mask = _mm256_set1_epi32(static_cast<int>(f.mask));
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    auto* p = reinterpret_cast<__m256i*>(dst + x);
    const __m256i d = _mm256_loadu_si256(p);
    const __m256i out =
        _mm256_packus_epi16(FillHalfAvx2(_mm256_unpacklo_epi8(d, zero), keep16, add16),
                            FillHalfAvx2(_mm256_unpackhi_epi8(d, zero), keep16, add16));
    _mm256_storeu_si256(p, _mm256_and_si256(out, mask));
  }
  FillRowSse2(dst + x, n - x, f);
}
#endif

void SampleRowPlain(std::uint32_t* dst, int n, const std::uint32_t* src, int pitch, std::int32_t u,
                    std::int32_t v, std::int32_t du, std::int32_t dv) {
  const auto rows = static_cast<std::uint32_t>(pitch);
  for (int x = 0; x < n; ++x, u += du, v += dv)
    dst[x] = src[static_cast<std::uint32_t>(v >> 16) * rows + static_cast<std::uint32_t>(u >> 16)];
}

#if defined(PZ_ROWS_AVX2)
// Eight steps at a time, the eight pixels fetched in one gather.
__attribute__((target("avx2"))) void SampleRowAvx2(std::uint32_t* dst, int n,
                                                   const std::uint32_t* src, int pitch,
                                                   std::int32_t u, std::int32_t v, std::int32_t du,
                                                   std::int32_t dv) {
  const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i us =
      _mm256_add_epi32(_mm256_set1_epi32(u), _mm256_mullo_epi32(steps, _mm256_set1_epi32(du)));
  __m256i vs =
      _mm256_add_epi32(_mm256_set1_epi32(v), _mm256_mullo_epi32(steps, _mm256_set1_epi32(dv)));
  const __m256i du8 = _mm256_set1_epi32(du * 8), dv8 = _mm256_set1_epi32(dv * 8);
  const __m256i rows = _mm256_set1_epi32(pitch);
  const auto* from = reinterpret_cast<const int*>(src);
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(vs, 16), rows),
                                        _mm256_srai_epi32(us, 16));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), _mm256_i32gather_epi32(from, at, 4));
    us = _mm256_add_epi32(us, du8);
    vs = _mm256_add_epi32(vs, dv8);
  }
  SampleRowPlain(dst + x, n - x, src, pitch, u + du * x, v + dv * x, du, dv);
}
#endif

// Where pixel i of 2 * size pixels across (or down) a picture doubled is sampled: the picture's
// pixel `at`, mixed with the next one by weight / 256.
struct DoubledTap {
  int at = 0, weight = 0;
};

inline DoubledTap TapOf(int i, int size) {
  if (i == 0) return {0, 0};
  if (i == 2 * size - 1) return {size - 1, 0};
  return i % 2 == 1 ? DoubledTap{(i - 1) / 2, 64} : DoubledTap{i / 2 - 1, 192};
}

// a moved toward b by weight / 256 of the difference, rounded down, as the copy is scaled.
inline int Toward(int a, int b, int weight) { return a + (((b - a) * weight) >> 8); }

// Rows `row0` and `row1` of the picture mixed by `down` / 256, pixels [x, x + n) of the row
// doubled across, pixel by pixel.
void DoubledRowPlain(std::uint32_t* dst, const std::uint32_t* row0, const std::uint32_t* row1,
                     int w, int down, int x, int n) {
  for (int i = x; i < x + n; ++i) {
    const DoubledTap across = TapOf(i, w);
    const int next = across.at + 1 < w ? across.at + 1 : across.at;
    const std::uint32_t a0 = row0[across.at], b0 = row0[next];
    const std::uint32_t a1 = row1[across.at], b1 = row1[next];
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const int top = Toward(static_cast<int>(Channel(a0, shift)),
                             static_cast<int>(Channel(b0, shift)), across.weight);
      const int bottom = Toward(static_cast<int>(Channel(a1, shift)),
                                static_cast<int>(Channel(b1, shift)), across.weight);
      out |= static_cast<std::uint32_t>(Toward(top, bottom, down)) << shift;
    }
    *dst++ = out;
  }
}

#if defined(__SSE2__)
// The last mixing step of eight 16-bit channels: `top` moved toward `bottom` by kDown / 256
// (0, 64 or 192); a quarter of a difference rounded down is its arithmetic shift by 2.
template <int kDown>
inline __m128i TowardDown(__m128i top, __m128i bottom) {
  if constexpr (kDown == 0) {
    return top;
  } else {
    const __m128i d = _mm_sub_epi16(bottom, top);
    if constexpr (kDown == 64) return _mm_add_epi16(top, _mm_srai_epi16(d, 2));
    return _mm_add_epi16(top, _mm_srai_epi16(_mm_add_epi16(_mm_add_epi16(d, d), d), 2));
  }
}

// Two pixels a and their right neighbours b (16 bits a channel) doubled across: [a0's quarter
// toward b0, its three quarters] and the same for a1.
inline void DoubleAcross(__m128i a, __m128i b, __m128i& first, __m128i& second) {
  const __m128i d = _mm_sub_epi16(b, a);
  const __m128i quarter = _mm_add_epi16(a, _mm_srai_epi16(d, 2));
  const __m128i threeQuarters =
      _mm_add_epi16(a, _mm_srai_epi16(_mm_add_epi16(_mm_add_epi16(d, d), d), 2));
  first = _mm_unpacklo_epi64(quarter, threeQuarters);
  second = _mm_unpackhi_epi64(quarter, threeQuarters);
}

// Eight doubled pixels from 2k + 1 on: the picture's pixels k..k + 4 of both rows.
template <int kDown>
inline void DoubledEightSse2(std::uint32_t* dst, const std::uint32_t* row0,
                             const std::uint32_t* row1, int k) {
  const __m128i zero = _mm_setzero_si128();
  __m128i top[4], bottom[4];
  auto across = [&](const std::uint32_t* row, __m128i out[4]) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + k));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + k + 1));
    DoubleAcross(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), out[0], out[1]);
    DoubleAcross(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), out[2], out[3]);
  };
  across(row0, top);
  if constexpr (kDown != 0) across(row1, bottom);
  __m128i mixed[4];
  for (int i = 0; i < 4; ++i) mixed[i] = TowardDown<kDown>(top[i], bottom[i]);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(mixed[0], mixed[1]));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4), _mm_packus_epi16(mixed[2], mixed[3]));
}

// Pixels [x, x + n) of a doubled row: eight at a time from its first odd pixel on, pixel by pixel
// around them. Pixels i..i + 7 (i odd) read the picture's (i - 1) / 2 .. (i - 1) / 2 + 4: i + 8
// is odd and at most 2w, so at most 2w - 1, which keeps those inside the row and leaves pixel
// 2w - 1 (the last pixel taken whole) to the pixel-by-pixel tail.
template <int kDown>
void DoubledRowSse2(std::uint32_t* dst, const std::uint32_t* row0, const std::uint32_t* row1, int w,
                    int x, int n) {
  int i = x;
  if (i % 2 == 0 && n > 0) DoubledRowPlain(dst, row0, row1, w, kDown, i++, 1);
  for (; i + 8 <= x + n; i += 8) DoubledEightSse2<kDown>(dst + (i - x), row0, row1, (i - 1) / 2);
  DoubledRowPlain(dst + (i - x), row0, row1, w, kDown, i, x + n - i);
}
#endif

#if defined(PZ_ROWS_AVX2)
template <int kDown>
__attribute__((target("avx2"))) inline __m256i TowardDownAvx2(__m256i top, __m256i bottom) {
  if constexpr (kDown == 0) {
    return top;
  } else {
    const __m256i d = _mm256_sub_epi16(bottom, top);
    if constexpr (kDown == 64) return _mm256_add_epi16(top, _mm256_srai_epi16(d, 2));
    return _mm256_add_epi16(top, _mm256_srai_epi16(_mm256_add_epi16(_mm256_add_epi16(d, d), d), 2));
  }
}

// Four pixels of a row (16 bits a channel, two in each 128-bit half) doubled across as
// DoubleAcross doubles two: each half of `first` holds pixel 2k + 1's and 2k + 2's of its
// first pixel, `second` those of its other.
__attribute__((target("avx2"))) inline void DoubleAcrossAvx2(const std::uint32_t* row,
                                                             __m256i& first, __m256i& second) {
  const __m256i a = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row)));
  const __m256i b =
      _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 1)));
  const __m256i d = _mm256_sub_epi16(b, a);
  const __m256i quarter = _mm256_add_epi16(a, _mm256_srai_epi16(d, 2));
  const __m256i threeQuarters =
      _mm256_add_epi16(a, _mm256_srai_epi16(_mm256_add_epi16(_mm256_add_epi16(d, d), d), 2));
  first = _mm256_unpacklo_epi64(quarter, threeQuarters);
  second = _mm256_unpackhi_epi64(quarter, threeQuarters);
}

// DoubledEightSse2 in one register: packing `first` and `second` puts the eight in order.
template <int kDown>
__attribute__((target("avx2"))) inline void DoubledEightAvx2(std::uint32_t* dst,
                                                             const std::uint32_t* row0,
                                                             const std::uint32_t* row1, int k) {
  __m256i top0, top1, bottom0 = _mm256_setzero_si256(), bottom1 = bottom0;
  DoubleAcrossAvx2(row0 + k, top0, top1);
  if constexpr (kDown != 0) DoubleAcrossAvx2(row1 + k, bottom0, bottom1);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst),
                      _mm256_packus_epi16(TowardDownAvx2<kDown>(top0, bottom0),
                                          TowardDownAvx2<kDown>(top1, bottom1)));
}

// DoubledRowSse2 eight pixels at a time in one register.
template <int kDown>
__attribute__((target("avx2"))) void DoubledRowAvx2(std::uint32_t* dst, const std::uint32_t* row0,
                                                    const std::uint32_t* row1, int w, int x,
                                                    int n) {
  int i = x;
  if (i % 2 == 0 && n > 0) DoubledRowPlain(dst, row0, row1, w, kDown, i++, 1);
  for (; i + 8 <= x + n; i += 8) DoubledEightAvx2<kDown>(dst + (i - x), row0, row1, (i - 1) / 2);
  DoubledRowPlain(dst + (i - x), row0, row1, w, kDown, i, x + n - i);
}
#endif

bool HasAvx2() {
#if defined(PZ_ROWS_AVX2)
  // Asked while the program's static objects are made: the detection may not have run yet.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

RowKernel Best() {
  if (HasAvx2()) return RowKernel::Avx2;
#if defined(__SSE2__)
  return RowKernel::Sse2;
#else
  return RowKernel::Plain;
#endif
}

RowKernel kernel = Best();

}  // namespace

std::vector<RowKernel> RowKernels() {
  std::vector<RowKernel> all{RowKernel::Plain};
#if defined(__SSE2__)
  all.push_back(RowKernel::Sse2);
#endif
  if (HasAvx2()) all.push_back(RowKernel::Avx2);
  return all;
}

void UseRowKernel(RowKernel k) { kernel = k; }

void BlendRow(std::uint32_t* dst, const std::uint32_t* src, int n) {
  switch (kernel) {
#if defined(PZ_ROWS_AVX2)
    case RowKernel::Avx2:
      return BlendRowAvx2(dst, src, n);
#endif
#if defined(__SSE2__)
    case RowKernel::Sse2:
      return BlendRowSse2(dst, src, n);
#endif
    default:
      return BlendRowPlain(dst, src, n);
  }
}

void SampleRow(std::uint32_t* dst, int n, const std::uint32_t* src, int pitch, std::int32_t u0,
               std::int32_t v0, std::int32_t du, std::int32_t dv) {
#if defined(PZ_ROWS_AVX2)
  if (kernel == RowKernel::Avx2) return SampleRowAvx2(dst, n, src, pitch, u0, v0, du, dv);
#endif
  SampleRowPlain(dst, n, src, pitch, u0, v0, du, dv);
}

void BlendRowTinted(std::uint32_t* dst, const std::uint32_t* src, int n, RowTint tint,
                    bool srcAlpha, bool dstAlpha) {
  switch (kernel) {
#if defined(PZ_ROWS_AVX2)
    case RowKernel::Avx2:
      return BlendRowTintedAvx2(dst, src, n, tint, srcAlpha, dstAlpha);
#endif
#if defined(__SSE2__)
    case RowKernel::Sse2:
      return BlendRowTintedSse2(dst, src, n, tint, srcAlpha, dstAlpha);
#endif
    default:
      return BlendRowTintedPlain(dst, src, n, tint, srcAlpha, dstAlpha);
  }
}

void DoubledRow(std::uint32_t* dst, const std::uint32_t* picture, int pitch, int w, int h, int x,
                int y, int n) {
  const DoubledTap down = TapOf(y, h);
  const std::uint32_t* row0 = picture + static_cast<std::ptrdiff_t>(down.at) * pitch;
  const std::uint32_t* row1 = down.at + 1 < h ? row0 + pitch : row0;
  // One loop per weight down (0 for the first and last rows), so none is chosen per pixel.
  switch (kernel) {
#if defined(PZ_ROWS_AVX2)
    case RowKernel::Avx2:
      if (down.weight == 0) return DoubledRowAvx2<0>(dst, row0, row1, w, x, n);
      if (down.weight == 64) return DoubledRowAvx2<64>(dst, row0, row1, w, x, n);
      return DoubledRowAvx2<192>(dst, row0, row1, w, x, n);
#endif
#if defined(__SSE2__)
    case RowKernel::Sse2:
      if (down.weight == 0) return DoubledRowSse2<0>(dst, row0, row1, w, x, n);
      if (down.weight == 64) return DoubledRowSse2<64>(dst, row0, row1, w, x, n);
      return DoubledRowSse2<192>(dst, row0, row1, w, x, n);
#endif
    default:
      return DoubledRowPlain(dst, row0, row1, w, down.weight, x, n);
  }
}

void FillRowBlended(std::uint32_t* dst, int n, RowTint color, bool dstAlpha) {
  const Fill f(color, dstAlpha);
  switch (kernel) {
#if defined(PZ_ROWS_AVX2)
    case RowKernel::Avx2:
      return FillRowAvx2(dst, n, f);
#endif
#if defined(__SSE2__)
    case RowKernel::Sse2:
      return FillRowSse2(dst, n, f);
#endif
    default:
      return FillRowPlain(dst, n, f);
  }
}

}  // namespace engine
