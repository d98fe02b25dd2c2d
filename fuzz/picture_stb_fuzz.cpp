// Picture files through the browser build's decoder (stb_image behind the same load check),
// compiled natively: this target is linked with web/decoders/png_pixels_stb.cpp and
// web/third_party.cpp, whose definitions stand in for the desktop's libpng reader.
#include "fuzz/picture_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::DecodePictureInput(data, size);
  return 0;
}
