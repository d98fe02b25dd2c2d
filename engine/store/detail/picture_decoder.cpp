// Pictures are PNG files only (read by png_pixels.h). A file's declared size is checked against the
// limits before anything of that size is allocated.
#include "engine/store/detail/decoders.h"
#include "engine/store/detail/png_pixels.h"

#include <cstring>
#include <vector>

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

}  // namespace

std::shared_ptr<Texture> DecodePicture(std::string_view bytes, const std::string& name,
                                       std::string& error) {
  if (!IsPng(bytes)) {
    error = "not a PNG file";
    return nullptr;
  }
  int w = 0;
  int h = 0;
  if (!ReadPngSize(bytes, w, h, error)) return nullptr;
  if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide) {
    error = "picture of " + std::to_string(w) + "x" + std::to_string(h) + " pixels (at most " +
            std::to_string(kMaxPictureSide) + " on a side)";
    return nullptr;
  }
  if (!PngChunksAreWhole(bytes, error)) return nullptr;
  // The file's bytes stay with the texture, which decodes them when it is first drawn.
  auto file = std::make_shared<const std::string>(bytes);
  auto decode = [file, w, h](std::vector<std::uint8_t>& rgba, std::string& why) {
    return DecodePngPixels(*file, w, h, rgba, why);
  };
  return Texture::CreateLazy(w, h, std::move(decode), name);
}

}  // namespace engine::detail
