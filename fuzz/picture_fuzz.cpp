// Picture files through the desktop's decoder (libpng): the header check at load and the
// decoding when first drawn.
#include "fuzz/picture_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::DecodePictureInput(data, size);
  return 0;
}
