// Sound files as clips. The header is read and checked against the limits at load; the samples
// are read later by a PcmReader over the file's bytes (OGG Vorbis through ogg_reader.h, WAV here).

#include "engine/store/detail/decoders.h"
#include "engine/store/detail/ogg_reader.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

namespace engine::detail {
namespace {

using Bytes = std::shared_ptr<const std::string>;

// Reads four little-endian bytes at any alignment: 44 AC 00 00 gives 44100. The top byte is
// widened to unsigned before its shift, since 0x80 or more would otherwise reach the sign bit of
// an int.
std::uint32_t U32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// What a header may declare before anything is allocated for it.
bool CheckShape(int channels, long rate, long frames, std::string& error) {
  // On refusal `error` holds only a phrase such as "0 channels (...)"; the callers put the kind of
  // file in front of it.
  if (channels < 1 || channels > kMaxSoundChannels) {
    error = std::to_string(channels) + " channels (1 to " + std::to_string(kMaxSoundChannels) +
            " are supported)";
    return false;
  }
  if (rate < kMinSoundRate || rate > kMaxSoundRate) {
    error = "a rate of " + std::to_string(rate) + " Hz (" + std::to_string(kMinSoundRate) + " to " +
            std::to_string(kMaxSoundRate) + " Hz are supported)";
    return false;
  }
  // Compared as a product in double, so a huge frame count can't overflow an integer on the way.
  // The rate has passed its own check by now, which this limit and the seconds in the message rely
  // on.
  if (frames < 0 || static_cast<double>(frames) > kMaxSoundSeconds * static_cast<double>(rate)) {
    error = "a length of " + std::to_string(static_cast<double>(frames) / rate) + " s (at most " +
            std::to_string(static_cast<int>(kMaxSoundSeconds)) + " s)";
    return false;
  }
  return true;
}

// --- WAV ------------------------------------------------------------------------------------

struct WavShape {
  int format = 0;  // 1 integer PCM, 3 float
  int channels = 0;
  long rate = 0;
  int bits = 0;
  // Counted from the start of the file, not of the chunk.
  std::size_t dataOffset = 0;
  long frames = 0;
};

// Walks the chunks to find the format and the data, then derives the frame count from both. The
// caller has already matched the 12 bytes of RIFF and WAVE tags, which are skipped here unchecked.
bool ParseWav(std::string_view bytes, WavShape& shape, std::string& error) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  bool haveFormat = false;
  bool haveData = false;
  std::size_t dataBytes = 0;
  // Requiring a whole 8-byte chunk header keeps `available` from wrapping below zero.
  for (std::size_t pos = 12; pos + 8 <= size;) {
    const std::uint32_t chunkSize = U32(data + pos + 4);
    const std::size_t available = size - pos - 8;
    const unsigned char* body = data + pos + 8;
    if (std::memcmp(data + pos, "fmt ", 4) == 0) {
      if (chunkSize < 16 || available < 16) break;
      shape.format = U16(body);
      shape.channels = U16(body + 2);
      shape.rate = static_cast<long>(U32(body + 4));
      shape.bits = U16(body + 14);
      // 0xFFFE marks the extensible layout, where the real format code is the first two bytes of
      // the sub-format at offset 24.
      if (shape.format == 0xFFFE && chunkSize >= 40 && available >= 40)
        shape.format = U16(body + 24);
      haveFormat = true;
    } else if (std::memcmp(data + pos, "data", 4) == 0) {
      shape.dataOffset = pos + 8;
      dataBytes = std::min<std::size_t>(chunkSize, available);  // a truncated last chunk is kept
      haveData = true;
      // With the format still unknown, the walk goes on past the data to look for it.
      if (haveFormat) break;
    }
    // Chunks are padded to an even length that their size field leaves out: a 5-byte body moves
    // `pos` by 8 + 5 + 1 = 14.
    pos += 8 + static_cast<std::size_t>(chunkSize) + (chunkSize & 1u);
  }
  if (!haveFormat || !haveData) {
    error = "WAV file without a format or data chunk";
    return false;
  }
  const bool integer = shape.format == 1 && (shape.bits == 8 || shape.bits == 16 ||
                                             shape.bits == 24 || shape.bits == 32);
  const bool floating = shape.format == 3 && (shape.bits == 32 || shape.bits == 64);
  if (!integer && !floating) {
    error = "WAV encoding " + std::to_string(shape.format) + " with " + std::to_string(shape.bits) +
            "-bit samples is not supported (PCM 8/16/24/32-bit and float 32/64-bit are)";
    return false;
  }
  // Zero channels would divide by zero below; `frames` then stays 0 and CheckShape refuses the
  // file.
  if (shape.channels >= 1) {
    const std::size_t frameBytes = static_cast<std::size_t>(shape.bits / 8) * shape.channels;
    // The division drops an incomplete last frame: 10 bytes of 16-bit stereo, at 4 bytes a frame,
    // give 2 frames.
    shape.frames = static_cast<long>(std::min<std::size_t>(dataBytes / frameBytes, LONG_MAX));
  }
  std::string why;
  if (!CheckShape(shape.channels, shape.rate, shape.frames, why)) {
    error = "WAV file with " + why;
    return false;
  }
  return true;
}

// Integer samples are scaled so that the lowest value becomes -1; float samples pass through
// unclamped. 16-bit PCM must not come here, as the last case reads four bytes.
float WavSample(const unsigned char* s, const WavShape& shape) {
  if (shape.format == 3 && shape.bits == 32) {
    float v = 0.f;
    std::memcpy(&v, s, 4);
    return v;
  }
  if (shape.format == 3) {
    double d = 0;
    std::memcpy(&d, s, 8);
    return static_cast<float>(d);
  }
  switch (shape.bits) {
    case 8:
      // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1 and 255 gives about 0.992.
      return (static_cast<int>(s[0]) - 128) / 128.f;
    case 24:
      // The three bytes at the top of 32 bits, shifted down with their sign.
      return static_cast<float>(
                 static_cast<std::int32_t>((s[0] << 8) | (s[1] << 16) |
                                           (static_cast<std::uint32_t>(s[2]) << 24)) >>
                 8) /
             8388608.f;
    default:
      return static_cast<float>(static_cast<std::int32_t>(U32(s)) / 2147483648.0);
  }
}

class WavReader : public PcmReader {
 public:
  WavReader(Bytes bytes, const WavShape& shape) : bytes_(std::move(bytes)), shape_(shape) {}

  // Gives interleaved frames and returns how many, fewer than asked near the end and 0 once there.
  // `out` needs room for one sample per frame for mono, otherwise two.
  long Read(std::int16_t* out, long frames) override {
    const long n = std::min(frames, shape_.frames - next_);
    const std::size_t sampleBytes = static_cast<std::size_t>(shape_.bits) / 8;
    const std::size_t frameBytes = sampleBytes * static_cast<std::size_t>(shape_.channels);
    const int kept = shape_.channels == 1 ? 1 : 2;
    const auto* base = reinterpret_cast<const unsigned char*>(bytes_->data()) + shape_.dataOffset;
    for (long f = 0; f < n; ++f) {
      // The stride covers the file's full channel count even though at most two are kept: in
      // 6-channel 16-bit sound, frame 10 starts at byte 120 of the data.
      const unsigned char* frame = base + static_cast<std::size_t>(next_ + f) * frameBytes;
      for (int c = 0; c < kept; ++c) {
        const unsigned char* s = frame + c * sampleBytes;
        // 16-bit PCM is already in the output format, so it is copied exactly instead of passing
        // through float.
        out[f * kept + c] = shape_.format == 1 && shape_.bits == 16
                                ? static_cast<std::int16_t>(U16(s))
                                : AudioClip::ToPcm(WavSample(s, shape_));
      }
    }
    next_ += n;
    return n;
  }

  // The end itself is a valid position, from which Read gives 0 frames. A refused seek leaves the
  // position unchanged.
  bool Seek(long frame) override {
    if (frame < 0 || frame > shape_.frames) return false;
    next_ = frame;
    return true;
  }

 private:
  // Shared with the clip's opener, so the samples stay in memory as long as a reader needs them.
  Bytes bytes_;
  WavShape shape_;
  // The next frame to read, kept within 0 and `shape_.frames`; Read's count and offsets depend on
  // that.
  long next_ = 0;
};

}  // namespace

std::shared_ptr<AudioClip> DecodeSound(std::string bytes, const std::string& name,
                                       std::string& error) {
  auto shared = std::make_shared<const std::string>(std::move(bytes));
  // The view must be taken from the shared string, as `bytes` has been moved from.
  const std::string_view view(*shared);
  if (view.size() >= 12 && view.substr(0, 4) == "RIFF" && view.substr(8, 4) == "WAVE") {
    WavShape shape;
    if (!ParseWav(view, shape, error)) return nullptr;
    // Each call of the opener makes a new reader at frame 0 with a position of its own, over the
    // same bytes. The clip is given the file's channel count, though WavReader delivers no more
    // than two.
    return AudioClip::FromReader(
        [shared, shape] { return std::make_unique<WavReader>(shared, shape); }, shape.frames,
        static_cast<int>(shape.rate), shape.channels, name);
  }
  if (view.size() >= 4 && view.substr(0, 4) == "OggS") {
    SoundShape shape;
    if (!ReadOggVorbisShape(shared, shape, error)) return nullptr;
    if (!CheckShape(shape.channels, shape.rate, shape.frames, error)) {
      error = "OGG Vorbis stream with " + error;
      return nullptr;
    }
    // The shape was read and checked above, so the opener discards it; a failure at this point
    // shows only as a null reader, its text dropped.
    auto open = [shared]() -> std::unique_ptr<PcmReader> {
      SoundShape ignoredShape;
      std::string ignored;
      return OpenOggVorbis(shared, ignoredShape, ignored);
    };
    return AudioClip::FromReader(std::move(open), shape.frames, static_cast<int>(shape.rate),
                                 shape.channels, name);
  }
  error = "not a WAV or OGG Vorbis file";
  return nullptr;
}

}  // namespace engine::detail
