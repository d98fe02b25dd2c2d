// OGG Vorbis in the browser build, read by stb_vorbis compiled in (third_party.cpp) from the
// file's bytes in memory.
#include "engine/store/detail/ogg_reader.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <climits>

namespace engine::detail {
namespace {

// Decodes an OGG Vorbis file held in memory into interleaved 16-bit samples. OpenOggVorbis hands a
// reader out only after Open has succeeded, so Read and Seek can rely on stream_. Both share the
// decoder's position: Read continues where the last Read or Seek left it.
class StbOggReader : public PcmReader {
 public:
  explicit StbOggReader(std::shared_ptr<const std::string> bytes) : bytes_(std::move(bytes)) {}
  ~StbOggReader() override {
    if (stream_) stb_vorbis_close(stream_);
  }
  StbOggReader(const StbOggReader&) = delete;
  StbOggReader& operator=(const StbOggReader&) = delete;

  bool Open(SoundShape& shape, std::string& error) {
    if (bytes_->size() > INT_MAX) {
      error = "not a readable OGG Vorbis stream";
      return false;
    }
    int failure = 0;
    stream_ = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes_->data()),
                                     static_cast<int>(bytes_->size()), &failure, nullptr);
    if (!stream_) {
      error = "not a readable OGG Vorbis stream";
      return false;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(stream_);
    const unsigned total = stb_vorbis_stream_length_in_samples(stream_);
    if (total == 0) {
      error = "an OGG Vorbis stream without a readable length";
      return false;
    }
    shape.channels = info.channels;
    shape.rate = static_cast<long>(info.sample_rate);
    shape.frames = total > LONG_MAX ? LONG_MAX : static_cast<long>(total);
    // Read writes one sample per frame for mono and two otherwise, even when shape.channels is
    // higher.
    kept_ = info.channels == 1 ? 1 : 2;
    return true;
  }

  long Read(std::int16_t* out, long frames) override {
    long done = 0;
    while (done < frames) {
      const long want = std::min(frames - done, 4096L);
      // The length is given in shorts but the result counts frames: 4096 stereo frames are asked
      // for as 8192. A result of 0 ends the loop with a short count.
      const int got = stb_vorbis_get_samples_short_interleaved(stream_, kept_, out + done * kept_,
                                                               static_cast<int>(want * kept_));
      if (got <= 0) break;
      done += got;
    }
    return done;
  }

  bool Seek(long frame) override {
    // The sign is checked first, as the cast would turn a negative frame into a huge one.
    return frame >= 0 && stb_vorbis_seek(stream_, static_cast<unsigned>(frame)) != 0;
  }

 private:
  // The decoder reads these bytes in place, so they must outlive stream_, which the destructor
  // closes first.
  std::shared_ptr<const std::string> bytes_;
  stb_vorbis* stream_ = nullptr;
  int kept_ = 2;
};

}  // namespace

std::unique_ptr<PcmReader> OpenOggVorbis(std::shared_ptr<const std::string> bytes,
                                         SoundShape& shape, std::string& error) {
  auto reader = std::make_unique<StbOggReader>(std::move(bytes));
  if (!reader->Open(shape, error)) return nullptr;
  return reader;
}

}  // namespace engine::detail
