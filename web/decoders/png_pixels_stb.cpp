// PNG pictures in the browser build, read by stb_image compiled in for PNG alone (third_party.cpp
// holds its implementation, limited to the engine's largest picture side). The load check
// (engine/store/detail/picture_decoder.cpp) has refused image data larger than the declared size
// can need; the allocation limit below bounds the inflating.
#include "web/decoders/stb_allocator.h"

#include "engine/store/detail/png_pixels.h"

#include <stb_image.h>

#include <cstdlib>
#include <cstring>

namespace engine::detail {

namespace {

// The largest allocation allowed now; 0: no limit (outside a decode).
thread_local std::size_t allocationLimit = 0;

// Sets the allocation limit for one decode of a `width` x `height` picture: four times its rows
// in the widest format (16-bit RGBA) and 128 KB. The collected image data (at most about
// 1.3 times those rows, checked at load, in a buffer that doubles) and the decoded rows fit;
// inflating on past the rows fails within a few times their size.
class DecodeLimit {
 public:
  DecodeLimit(int width, int height) {
    const std::size_t rows =
        static_cast<std::size_t>(height) * (1 + 8 * static_cast<std::size_t>(width));
    allocationLimit = 4 * rows + 128 * 1024;
  }
  ~DecodeLimit() { allocationLimit = 0; }
  DecodeLimit(const DecodeLimit&) = delete;
  DecodeLimit& operator=(const DecodeLimit&) = delete;
};

bool Allowed(std::size_t bytes) { return allocationLimit == 0 || bytes <= allocationLimit; }

// Reads a PNG's size or its pixels from memory. ReadPngSize takes the size from the header without
// decoding; DecodePngPixels fills rgba with four bytes per pixel and fails unless the picture has
// the size passed in. Both set error on failure.
const stbi_uc* Data(std::string_view bytes) {
  return reinterpret_cast<const stbi_uc*>(bytes.data());
}
// stb_image takes an int length, so longer input is cut to its first 0x7fffffff bytes.
int Length(std::string_view bytes) {
  return bytes.size() > 0x7fffffff ? 0x7fffffff : static_cast<int>(bytes.size());
}
}  // namespace

void* StbAllocate(std::size_t bytes) { return Allowed(bytes) ? std::malloc(bytes) : nullptr; }
void* StbReallocate(void* block, std::size_t bytes) {
  return Allowed(bytes) ? std::realloc(block, bytes) : nullptr;
}
void StbFree(void* block) { std::free(block); }

bool ReadPngSize(std::string_view bytes, int& width, int& height, std::string& error) {
  int channels = 0;
  if (stbi_info_from_memory(Data(bytes), Length(bytes), &width, &height, &channels)) return true;
  error = std::string("not a readable picture (") + stbi_failure_reason() + ")";
  return false;
}

bool DecodePngPixels(std::string_view bytes, int width, int height, std::vector<std::uint8_t>& rgba,
                     std::string& error) {
  int w = 0, h = 0, channels = 0;
  const DecodeLimit limit(width, height);
  stbi_uc* pixels = stbi_load_from_memory(Data(bytes), Length(bytes), &w, &h, &channels, 4);
  if (!pixels) {
    std::vector<std::uint8_t>().swap(rgba);
    error = std::string("not a readable picture (") + stbi_failure_reason() + ")";
    return false;
  }
  if (w != width || h != height) {
    stbi_image_free(pixels);
    std::vector<std::uint8_t>().swap(rgba);
    error = "the decoded size differs from the picture's header";
    return false;
  }
  rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return true;
}

}  // namespace engine::detail
