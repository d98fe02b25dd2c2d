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

// The bytes of filtered rows a PNG's header asks for: one filter byte and the packed pixels per
// row, in each of the seven interlaced passes or in the one plain pass.
std::uint64_t RawImageBytes(const unsigned char* header) {
  const std::uint64_t width = BigEndian32(header), height = BigEndian32(header + 4);
  const unsigned depth = header[8], colourType = header[9];
  const unsigned channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
  const std::uint64_t bitsPerPixel = std::uint64_t{channels} * depth;
  auto passBytes = [&](std::uint64_t w, std::uint64_t h) {
    return w == 0 || h == 0 ? 0 : h * (1 + (w * bitsPerPixel + 7) / 8);
  };
  if (header[12] == 0) return passBytes(width, height);
  // Adam7: each pass's first column and row, and its steps.
  constexpr int kPass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                               {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  std::uint64_t total = 0;
  for (const auto& [x0, y0, dx, dy] : kPass) {
    total += passBytes((width + dx - 1 - x0) / dx, (height + dy - 1 - y0) / dy);
  }
  return total;
}

// The most compressed image data the rows can need: deflate stores data it cannot shrink with a
// few bytes per 64 KB block, and a simple encoder's fixed codes take at most 9 bits a byte; a
// quarter more and 64 KB cover both with room. More can only be data past the rows (a bomb).
std::uint64_t MaxImageDataBytes(std::uint64_t raw) { return raw + raw / 4 + 64 * 1024; }

// Walks a PNG's chunks without inflating them: the header first, image data present and no more
// of it than the declared size can need, every chunk inside the file and the end chunk last.
// Catches cut-off, garbled and inflated files at load, which the decoder would otherwise only find
// when the picture is first drawn.
bool PngChunksAreWhole(std::string_view bytes, std::string& error) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t pos = 8;
  bool first = true;
  bool haveData = false;
  std::uint64_t dataBytes = 0;
  while (pos + 12 <= bytes.size()) {
    const std::uint32_t length = BigEndian32(data + pos);
    const char* type = reinterpret_cast<const char*>(data + pos + 4);
    if (length > bytes.size() - pos - 12) break;  // runs past the end of the file
    if (first && (std::memcmp(type, "IHDR", 4) != 0 || length != 13)) {
      error = "PNG without its header chunk first";
      return false;
    }
    first = false;
    if (std::memcmp(type, "IDAT", 4) == 0) {
      haveData = true;
      dataBytes += length;
    }
    if (std::memcmp(type, "IEND", 4) == 0) {
      if (!haveData) {
        error = "PNG without image data";
        return false;
      }
      const std::uint64_t most = MaxImageDataBytes(RawImageBytes(data + 16));
      if (dataBytes > most) {
        error = "PNG with " + std::to_string(dataBytes) + " bytes of image data, more than its " +
                "declared size can need (at most " + std::to_string(most) + ")";
        return false;
      }
      return true;
    }
    pos += 12 + static_cast<std::size_t>(length);
  }
  error = "PNG cut off before its end chunk";
  return false;
}

}  // namespace

std::shared_ptr<Texture> DecodePicture(std::string bytes, const std::string& name,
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
  auto file = std::make_shared<const std::string>(std::move(bytes));
  auto decode = [file, w, h](std::vector<std::uint8_t>& rgba, std::string& why) {
    return DecodePngPixels(*file, w, h, rgba, why);
  };
  return Texture::CreateLazy(w, h, std::move(decode), name);
}

}  // namespace engine::detail
