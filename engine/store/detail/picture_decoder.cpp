#include "engine/store/detail/decoders.h"

#include <climits>
#include <cstring>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace engine::detail {
namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t BigEndian32(const unsigned char* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

bool IsPng(std::string_view bytes) {
  return bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0;
}

// Walks a PNG's chunks without inflating them: the header first, image data present, every chunk
// inside the file and the end chunk last. Catches cut-off and garbled files at load, which the
// decoder would otherwise only find when the picture is first drawn.
bool PngChunksAreWhole(std::string_view bytes, std::string& error) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t pos = 8;
  bool first = true;
  bool haveData = false;
  while (pos + 12 <= bytes.size()) {
    const std::uint32_t length = BigEndian32(data + pos);
    const char* type = reinterpret_cast<const char*>(data + pos + 4);
    if (length > bytes.size() - pos - 12) break;  // runs past the end of the file
    if (first && std::memcmp(type, "IHDR", 4) != 0) {
      error = "PNG without its header chunk first";
      return false;
    }
    first = false;
    if (std::memcmp(type, "IDAT", 4) == 0) haveData = true;
    if (std::memcmp(type, "IEND", 4) == 0) {
      if (haveData) return true;
      error = "PNG without image data";
      return false;
    }
    pos += 12 + static_cast<std::size_t>(length);
  }
  error = "PNG cut off before its end chunk";
  return false;
}

std::shared_ptr<Texture> DecodeNow(std::string_view bytes, const std::string& name,
                                   std::string& error) {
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

}  // namespace

std::shared_ptr<Texture> DecodePicture(std::string_view bytes, const std::string& name,
                                       std::string& error) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "file too large";
    return nullptr;
  }
  // Other formats are rare in content; they decode at once as before.
  if (!IsPng(bytes)) return DecodeNow(bytes, name, error);
  int w = 0;
  int h = 0;
  int channels = 0;
  if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                             static_cast<int>(bytes.size()), &w, &h, &channels)) {
    const char* reason = stbi_failure_reason();
    error = std::string("not a readable picture (") + (reason ? reason : "unknown") + ")";
    return nullptr;
  }
  if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > (1LL << 28)) {
    error = "picture of " + std::to_string(w) + "x" + std::to_string(h) + " pixels";
    return nullptr;
  }
  if (!PngChunksAreWhole(bytes, error)) return nullptr;
  // The file's bytes stay with the texture, which decodes them when it is first drawn.
  auto file = std::make_shared<const std::string>(bytes);
  auto decode = [file, w, h](std::vector<std::uint8_t>& rgba, std::string& why) {
    int dw = 0;
    int dh = 0;
    int fileChannels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(file->data()),
                              static_cast<int>(file->size()), &dw, &dh, &fileChannels, 4);
    if (!pixels) {
      const char* reason = stbi_failure_reason();
      why = std::string("not a readable picture (") + (reason ? reason : "unknown") + ")";
      return false;
    }
    if (dw != w || dh != h) {
      stbi_image_free(pixels);
      why = "the decoded size differs from the picture's header";
      return false;
    }
    rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return true;
  };
  return Texture::CreateLazy(w, h, std::move(decode), name);
}

}  // namespace engine::detail
