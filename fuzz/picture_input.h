// What the two picture targets do with an input: the header check at load and the decoding when
// first drawn; the targets differ only in the decoder they are linked with.
#pragma once

#include "fuzz/fuzz_support.h"

#include "engine/store/detail/decoders.h"

namespace fuzzing {

inline void DecodePictureInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto texture = engine::detail::DecodePicture(std::string(Bytes(data, size)), "fuzz.png", error);
  if (texture) {
    const auto& pixels = texture->Pixels();
    if (!pixels.empty() &&
        pixels.size() != static_cast<std::size_t>(texture->width) * texture->height * 4)
      __builtin_trap();
  }
}

}  // namespace fuzzing
