// SoftwareRenderer: rasterises a draw list into an RGBA picture on the CPU, for screenshots.
//
// Quads are drawn back to front with straight-alpha "over" blending, sampled bilinearly from
// premultiplied copies of their textures (so transparent edges do not darken), clamped to the
// sprite's region. A pixel is covered when its centre lies inside the quad (no edge smoothing).
// Materials: Default = texture x tint; Silhouette = black with the texture's alpha x tint alpha;
// WhiteFill = the tint's colour with the texture's alpha. Rows are split across threads.
#pragma once

#include "engine/render/draw_list.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// 8-bit RGBA picture, straight alpha, rows top to bottom.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  /// The pixel at (x, y) counted from the top-left corner, as 0xRRGGBBAA.
  std::uint32_t Pixel(int x, int y) const;
};

class SoftwareRenderer {
 public:
  /// Worker threads used per frame; 0 picks from the hardware (at most 16).
  explicit SoftwareRenderer(int threads = 0);

  /// Draws `list` into a picture of list.width x list.height.
  RgbaImage Render(const DrawList& list);

 private:
  struct Premultiplied {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
  };
  const Premultiplied& Prepare(const Texture& t);

  int threads_;
  std::unordered_map<std::uint64_t, Premultiplied> cache_;  // by texture id
};

/// Writes `image` as a PNG file; false (and nothing written) on failure.
bool WritePng(const RgbaImage& image, const std::string& path);

}  // namespace engine
