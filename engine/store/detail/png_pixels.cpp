// PNG pictures through the system's libpng. Pixels are decoded by libpng's push reader, fed the
// file a piece at a time, so that inflating stops once the rows are complete: image data past
// them (a small file that inflates to gigabytes) is never inflated.
#include "engine/store/detail/png_pixels.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>

namespace engine::detail {
namespace {

// How much of the file the push reader is given at a time.
constexpr std::size_t kFeedBytes = 64 * 1024;

// What the push reader's callbacks share.
struct PushState {
  std::uint8_t* out = nullptr;  // width * height * 4 bytes
  int width = 0;
  int height = 0;
  int passes = 1;
  bool complete = false;  // the last row of the last pass has arrived
  char error[160] = {};
};

PushState& State(png_structp png) { return *static_cast<PushState*>(png_get_progressive_ptr(png)); }

void OnError(png_structp png, png_const_charp message) {
  auto* state = static_cast<PushState*>(png_get_error_ptr(png));
  std::snprintf(state->error, sizeof state->error, "%s", message ? message : "unknown");
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}  // extra data after the rows is no failure

// The header is known: ask for straight 8-bit RGBA rows, whatever the file holds.
void OnInfo(png_structp png, png_infop info) {
  PushState& state = State(png);
  if (static_cast<int>(png_get_image_width(png, info)) != state.width ||
      static_cast<int>(png_get_image_height(png, info)) != state.height) {
    png_error(png, "its size differs from its header's");
  }
  png_set_expand(png);  // palette, low bit depths and tRNS to 8-bit channels and alpha
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  state.passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<std::size_t>(state.width) * 4) {
    png_error(png, "unexpected row layout");
  }
}

void OnRow(png_structp png, png_bytep row, png_uint_32 rowNumber, int pass) {
  PushState& state = State(png);
  if (rowNumber >= static_cast<png_uint_32>(state.height)) return;
  if (row) {
    png_progressive_combine_row(
        png, state.out + static_cast<std::size_t>(rowNumber) * state.width * 4, row);
  }
  if (pass == state.passes - 1 && rowNumber == static_cast<png_uint_32>(state.height) - 1) {
    state.complete = true;
  }
}

// Feeds the file until the rows are complete or the file ends; false after a libpng error. Only
// plain values live here, as libpng leaves by a long jump.
bool Push(png_structp png, png_infop info, std::string_view bytes) {
  if (setjmp(png_jmpbuf(png))) return false;
  for (std::size_t at = 0; at < bytes.size() && !State(png).complete; at += kFeedBytes) {
    const std::size_t n = std::min(kFeedBytes, bytes.size() - at);
    png_process_data(png, info, reinterpret_cast<png_bytep>(const_cast<char*>(bytes.data() + at)),
                     n);
  }
  return true;
}

// libpng's reader of the header alone (the simplified interface, which allocates nothing of the
// picture's size); frees what libpng holds when it goes.
class PngHeader {
 public:
  PngHeader() {
    std::memset(&image_, 0, sizeof image_);
    image_.version = PNG_IMAGE_VERSION;
  }
  ~PngHeader() { png_image_free(&image_); }
  PngHeader(const PngHeader&) = delete;
  PngHeader& operator=(const PngHeader&) = delete;

  bool Read(std::string_view bytes, std::string& error) {
    if (png_image_begin_read_from_memory(&image_, bytes.data(), bytes.size()) != 0) return true;
    error = std::string("not a readable picture (") +
            (image_.message[0] ? image_.message : "unknown") + ")";
    return false;
  }
  int Width() const { return static_cast<int>(image_.width); }
  int Height() const { return static_cast<int>(image_.height); }

 private:
  png_image image_;
};

// The push reader's structures, destroyed with it.
class PushReader {
 public:
  explicit PushReader(PushState& state) {
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
    if (png_) info_ = png_create_info_struct(png_);
    if (info_) png_set_progressive_read_fn(png_, &state, OnInfo, OnRow, nullptr);
#ifdef PNG_IGNORE_ADLER32
    // Every image data chunk's CRC-32 already covers the compressed bytes the stream's Adler-32
    // would check again once inflated; computing it took a third of the decode.
    if (png_) png_set_option(png_, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
  }
  ~PushReader() { png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr); }
  PushReader(const PushReader&) = delete;
  PushReader& operator=(const PushReader&) = delete;

  bool Ready() const { return info_ != nullptr; }
  bool Push(std::string_view bytes) { return detail::Push(png_, info_, bytes); }

 private:
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

}  // namespace

bool ReadPngSize(std::string_view bytes, int& width, int& height, std::string& error) {
  PngHeader header;
  if (!header.Read(bytes, error)) return false;
  width = header.Width();
  height = header.Height();
  return true;
}

bool DecodePngPixels(std::string_view bytes, int width, int height, std::vector<std::uint8_t>& rgba,
                     std::string& error) {
  rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
  PushState state;
  state.out = rgba.data();
  state.width = width;
  state.height = height;
  PushReader reader(state);
  if (!reader.Ready()) {
    error = "not a readable picture (out of memory)";
  } else if (!reader.Push(bytes)) {
    error = std::string("not a readable picture (") + state.error + ")";
  } else if (!state.complete) {
    error = "not a readable picture (the image data ends before its last row)";
  } else {
    return true;
  }
  std::vector<std::uint8_t>().swap(rgba);
  return false;
}

}  // namespace engine::detail
