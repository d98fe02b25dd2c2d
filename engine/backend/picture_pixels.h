// The pixel work the window does on the CPU: a picture in a material's colours, and a picture's
// region resampled to the size it shows at on screen for the software path (bilinear at pixel
// centres in premultiplied alpha with 8-bit weights, as the engine's software renderer samples,
// so a copy drawn 1:1 looks like the software renderer's frame).
#pragma once

#include "engine/core/math.h"
#include "engine/render/draw_list.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

/// Pixels of the material's variant: the picture itself, or flat black / flat white with the
/// picture's alpha.
std::vector<std::uint8_t> VariantPixels(const std::vector<std::uint8_t>& pixels, Material material);

/// The region `uv` of a straight-alpha texW x texH picture resampled to w x h pixels, mirrored
/// as asked, in the material's variant, as ARGB8888 (blue first, straight alpha: the window's
/// order, so a copy is held as it is made); `opaque` tells whether every pixel has alpha 255. A
/// large copy is scaled in bands of rows on several threads.
std::vector<std::uint32_t> ScaleRegion(const std::vector<std::uint8_t>& src, int texW, int texH,
                                       const Rect& uv, int w, int h, bool flipX, bool flipY,
                                       Material material, bool& opaque);

/// Whole pixels of a picture: the first column and row and how many across and down.
struct PixelRegion {
  int x = 0, y = 0, w = 0, h = 0;
};

/// The region's pixels when ScaleRegion's w x h copy of `uv` (not mirrored) is exactly those
/// pixels shown at twice their size: w and h twice the region's width and height, and every
/// pixel of the copy mixed from the two pixels nearest its centre across (and the two rows down)
/// by a quarter or three quarters, the first and last taking theirs whole; DoubledRow
/// (sdl_blend_rows.h) gives such a copy's pixels. Nothing for any other copy (another size, a
/// region off whole pixels, one whose float texel positions round otherwise).
std::optional<PixelRegion> DoubledRegion(int texW, int texH, const Rect& uv, int w, int h);

/// The distance from the centre of a straight-alpha w x h picture to the far corner of its
/// farthest pixel that is not fully transparent (0: none is visible). A round picture turned on
/// screen touches no more than this circle.
float ReachFromCentre(const std::vector<std::uint8_t>& rgba, int w, int h);

}  // namespace engine
