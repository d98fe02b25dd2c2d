// The PNG library behind DecodePicture: the desktop build reads with libpng (png_pixels.cpp), the
// browser build with its own limited reader (web/decoders/). Both take a whole file in memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::detail {

/// Reads the picture's size from its header without decoding anything; false with `error` set
/// when the bytes are not a PNG the reader takes.
bool ReadPngSize(std::string_view bytes, int& width, int& height, std::string& error);

/// Decodes straight-alpha 8-bit RGBA, rows top to bottom, of a picture whose header said
/// `width` x `height`. On failure `rgba` is left empty and `error` says why.
bool DecodePngPixels(std::string_view bytes, int width, int height, std::vector<std::uint8_t>& rgba,
                     std::string& error);

}  // namespace engine::detail
