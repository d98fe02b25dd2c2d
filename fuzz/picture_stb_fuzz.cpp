// Picture files through the browser build's decoder (stb_image behind the same load check),
// compiled natively: this target is linked with web/decoders/png_pixels_stb.cpp and
// web/third_party.cpp, whose definitions stand in for the desktop's libpng reader.
#include "fuzz/fuzz_support.h"

#include "engine/store/detail/decoders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto texture = engine::detail::DecodePicture(fuzzing::Bytes(data, size), "fuzz.png", error);
  if (texture) {
    const auto& pixels = texture->Pixels();
    if (!pixels.empty() &&
        pixels.size() != static_cast<std::size_t>(texture->width) * texture->height * 4)
      __builtin_trap();
  }
  return 0;
}
