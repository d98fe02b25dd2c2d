// PNG pictures through the system's libpng.
#include "engine/store/detail/png_pixels.h"

#include <cstring>
#include <png.h>

namespace engine::detail {
namespace {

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

bool ReadPngSize(std::string_view bytes, int& width, int& height, std::string& error) {
  PngReader reader;
  if (!reader.Begin(bytes, error)) return false;
  width = reader.Width();
  height = reader.Height();
  return true;
}

bool DecodePngPixels(std::string_view bytes, int width, int height, std::vector<std::uint8_t>& rgba,
                     std::string& error) {
  PngReader reader;
  if (!reader.Begin(bytes, error)) return false;
  if (reader.Width() != width || reader.Height() != height) {
    error = "the decoded size differs from the picture's header";
    return false;
  }
  return reader.Finish(rgba, error);
}

}  // namespace engine::detail
