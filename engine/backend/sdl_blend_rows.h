// Rows of pixels drawn straight into the window's pixels on SDL's software renderer, each giving
// exactly the pixels SDL's own software drawing gives for the same copy, blend or fill (SDL 2's
// blitters work pixel by pixel; these take four at a time where the processor allows).
//
// Pixels are 32-bit, blue in the lowest byte, then green, red and the top byte: alpha in SDL's
// ARGB8888, unused in RGB888 (the X window's format). Sources are straight (not premultiplied)
// alpha. The blend and the fill the game draws most have a plain per-pixel form beside their
// vectorised ones; the tests compare each with SDL's own drawing.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// A colour or tint, 0-255 a channel.
struct RowTint {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  bool Plain() const { return r == 255 && g == 255 && b == 255 && a == 255; }
};

/// How the rows are drawn: pixel by pixel, four at a time (SSE2; sampling pixel by pixel) or
/// eight (AVX2). The best the processor has is used; every way gives the same pixels.
enum class RowKernel { Plain, Sse2, Avx2 };
/// The ways this build and processor offer.
std::vector<RowKernel> RowKernels();
/// Draws rows the given way from now on (the tests try each).
void UseRowKernel(RowKernel kernel);

/// Straight-alpha RGBA bytes (red first) as these pixels, four bytes a pixel.
std::vector<std::uint32_t> RgbaToArgb(const std::vector<std::uint8_t>& rgba);

/// `n` source pixels with alpha blended over `dst`, untinted: SDL's blend of a picture with an
/// alpha channel (its top byte too is blended, as alpha).
void BlendRow(std::uint32_t* dst, const std::uint32_t* src, int n);

/// `n` source pixels tinted by `tint` (colour and alpha) and blended over `dst`, as SDL blends a
/// tinted picture (and copies a tinted opaque one: with every alpha 255 the blend is that copy).
/// `srcAlpha`: the source's top byte is its alpha (else every pixel is opaque); `dstAlpha`: the
/// target keeps alpha in its top byte (else it is left 0).
void BlendRowTinted(std::uint32_t* dst, const std::uint32_t* src, int n, RowTint tint,
                    bool srcAlpha, bool dstAlpha);

/// `n` opaque source pixels (no alpha channel) faded to `alpha` over `dst`, untinted: SDL's blend
/// of such a picture with only an alpha modulation. The target's top byte is kept.
void FadeRow(std::uint32_t* dst, const std::uint32_t* src, int n, std::uint8_t alpha);

/// `n` pixels of `src` (rows `pitch` pixels apart) along a straight line, each the one under its
/// step: pixel k is src[(v >> 16) * pitch + (u >> 16)] for u = u0 + k * du, v = v0 + k * dv (16.16
/// fixed point). Every step must fall inside the picture. How a turned picture is read.
void SampleRow(std::uint32_t* dst, int n, const std::uint32_t* src, int pitch, std::int32_t u0,
               std::int32_t v0, std::int32_t du, std::int32_t dv);

/// Pixels [x, x + n) of row `y` of an opaque w x h picture (`pitch` pixels a row) shown at
/// twice its size across and down: exactly the pixels its scaled copy at 2w x 2h holds
/// (picture_pixels.h's ScaleRegion, DoubledRegion). Across, pixel 2k + 1 lies a quarter of the
/// way from the picture's pixel k to k + 1 and pixel 2k + 2 three quarters, each channel
/// k's value plus (d * 64) >> 8 or (d * 192) >> 8 of the difference d, so a quarter and three
/// quarters rounded down; pixels 0 and 2w - 1 take the first and last whole. Down, rows so made
/// are mixed the same way. 0 <= x, x + n <= 2w, 0 <= y < 2h.
void DoubledRow(std::uint32_t* dst, const std::uint32_t* picture, int pitch, int w, int h, int x,
                int y, int n);

/// `n` pixels of `dst` with `color` blended over them, as SDL's blended fill does. `dstAlpha` as
/// for BlendRowTinted.
void FillRowBlended(std::uint32_t* dst, int n, RowTint color, bool dstAlpha);

}  // namespace engine
