// Pictures are PNG files only, decoded by the system's libpng. A file's declared size is checked
// against the limits before anything of that size is allocated.
#include "engine/store/detail/decoders.h"

#include <png.h>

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

// libpng's reader of a whole file in memory; frees what libpng holds when it goes.
class PngReader {
 public:
  PngReader() {
    std::memset(&image_, 0, sizeof image_);
    image_.version = PNG_IMAGE_VERSION;
  }
  ~PngReader() { png_image_free(&image_); }
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  /// Reads the header: the size is known after this and nothing of that size is allocated yet.
  bool Begin(std::string_view bytes, std::string& error) {
    if (png_image_begin_read_from_memory(&image_, bytes.data(), bytes.size()) != 0) return true;
    error = Reason();
    return false;
  }
  int Width() const { return static_cast<int>(image_.width); }
  int Height() const { return static_cast<int>(image_.height); }

  /// Decodes straight-alpha 8-bit RGBA, rows top to bottom. On failure `rgba` is left empty.
  bool Finish(std::vector<std::uint8_t>& rgba, std::string& error) {
    image_.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(image_));
    if (png_image_finish_read(&image_, nullptr, rgba.data(), 0, nullptr) != 0) return true;
    std::vector<std::uint8_t>().swap(rgba);
    error = Reason();
    return false;
  }

 private:
  std::string Reason() const {
    return std::string("not a readable picture (") +
           (image_.message[0] ? image_.message : "unknown") + ")";
  }
  png_image image_;
};

}  // namespace

std::shared_ptr<Texture> DecodePicture(std::string_view bytes, const std::string& name,
                                       std::string& error) {
  if (!IsPng(bytes)) {
    error = "not a PNG file";
    return nullptr;
  }
  int w = 0;
  int h = 0;
  {
    PngReader reader;
    if (!reader.Begin(bytes, error)) return nullptr;
    w = reader.Width();
    h = reader.Height();
  }
  if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide) {
    error = "picture of " + std::to_string(w) + "x" + std::to_string(h) + " pixels (at most " +
            std::to_string(kMaxPictureSide) + " on a side)";
    return nullptr;
  }
  if (!PngChunksAreWhole(bytes, error)) return nullptr;
  // The file's bytes stay with the texture, which decodes them when it is first drawn.
  auto file = std::make_shared<const std::string>(bytes);
  auto decode = [file, w, h](std::vector<std::uint8_t>& rgba, std::string& why) {
    PngReader reader;
    if (!reader.Begin(*file, why)) return false;
    if (reader.Width() != w || reader.Height() != h) {
      why = "the decoded size differs from the picture's header";
      return false;
    }
    return reader.Finish(rgba, why);
  };
  return Texture::CreateLazy(w, h, std::move(decode), name);
}

}  // namespace engine::detail
