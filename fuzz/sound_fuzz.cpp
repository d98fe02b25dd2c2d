// Sound files: the header check at load, whole decoding and streaming.
#include "fuzz/fuzz_support.h"

#include "engine/store/detail/decoders.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto clip =
      engine::detail::DecodeSound(std::string(fuzzing::Bytes(data, size)), "fuzz.ogg", error);
  if (!clip) return 0;
  if (clip->Streamed()) {
    if (auto stream = clip->OpenStream()) {
      std::vector<std::int16_t> buffer(4096 * 2);
      // Each read asks for 4096 frames and the buffer holds twice as many samples, room for two
      // channels. The cap of 64 reads bounds the time one input can take.
      for (int i = 0; i < 64 && stream->Read(buffer.data(), 4096) > 0; ++i) {
      }
    }
  } else {
    // The result is dropped; the call is there to run the decoding.
    clip->Samples();
  }
  return 0;
}
