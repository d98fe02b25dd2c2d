// The test picture the window tests compare renderers with: smooth colour gradients inside a
// soft-edged disc, so nearest and bilinear sampling agree closely away from the rim.
#pragma once

#include "engine/core/math.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace testing_support {

/// `size` x `size` RGBA pixels, rows top to bottom.
inline std::vector<std::uint8_t> DiscPixels(int size) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4, 0);
  const float c = static_cast<float>(size) * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      const float dx = static_cast<float>(x) + 0.5f - c, dy = static_cast<float>(y) + 0.5f - c;
      const float d = std::sqrt(dx * dx + dy * dy) / c;
      p[0] = static_cast<std::uint8_t>(255 * x / (size - 1));
      p[1] = static_cast<std::uint8_t>(255 * y / (size - 1));
      p[2] = 160;
      p[3] = static_cast<std::uint8_t>(255.f * engine::ClampToUnit((1.f - d) * 4.f));
    }
  }
  return rgba;
}

}  // namespace testing_support
