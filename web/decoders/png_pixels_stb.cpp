// PNG pictures in the browser build, read by stb_image compiled in for PNG alone (third_party.cpp
// holds its implementation, limited to the engine's largest picture side).
#include "engine/store/detail/png_pixels.h"

#include <stb_image.h>

#include <cstdlib>
#include <cstring>

namespace engine::detail {

namespace {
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

bool ReadPngSize(std::string_view bytes, int& width, int& height, std::string& error) {
  int channels = 0;
  if (stbi_info_from_memory(Data(bytes), Length(bytes), &width, &height, &channels)) return true;
  error = std::string("not a readable picture (") + stbi_failure_reason() + ")";
  return false;
}

bool DecodePngPixels(std::string_view bytes, int width, int height, std::vector<std::uint8_t>& rgba,
                     std::string& error) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(Data(bytes), Length(bytes), &w, &h, &channels, 4);
  if (!pixels) {
    // Swapping with an empty vector also releases the memory, which clear would keep.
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
  // The cast comes first so the whole product is computed in size_t; a 2 x 3 picture copies 24
  // bytes.
  rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return true;
}

}  // namespace engine::detail
