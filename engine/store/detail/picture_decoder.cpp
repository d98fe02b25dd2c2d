#include "engine/store/detail/decoders.h"

#include <climits>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace engine::detail {

std::shared_ptr<Texture> DecodePicture(std::string_view bytes, const std::string& name,
                                       std::string& error) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "file too large";
    return nullptr;
  }
  int w = 0;
  int h = 0;
  int channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!pixels) {
    const char* reason = stbi_failure_reason();
    error = std::string("not a readable picture (") + (reason ? reason : "unknown") + ")";
    return nullptr;
  }
  std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return Texture::Create(w, h, std::move(rgba), name);
}

}  // namespace engine::detail
