// Sound files as clips. The header is read and checked against the limits at load; the samples
// are read later by a PcmReader over the file's bytes (OGG Vorbis through libvorbisfile, WAV here).

#include "engine/store/detail/decoders.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

namespace engine::detail {
namespace {

using Bytes = std::shared_ptr<const std::string>;

std::uint32_t U32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// What a header may declare before anything is allocated for it.
bool CheckShape(int channels, long rate, long frames, std::string& error) {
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
  if (frames < 0 || static_cast<double>(frames) > kMaxSoundSeconds * static_cast<double>(rate)) {
    error = "a length of " + std::to_string(static_cast<double>(frames) / rate) +
            " s (at most " + std::to_string(static_cast<int>(kMaxSoundSeconds)) + " s)";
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
  std::size_t dataOffset = 0;
  long frames = 0;
};

bool ParseWav(std::string_view bytes, WavShape& shape, std::string& error) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  bool haveFormat = false;
  bool haveData = false;
  std::size_t dataBytes = 0;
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
      if (shape.format == 0xFFFE && chunkSize >= 40 && available >= 40) shape.format = U16(body + 24);
      haveFormat = true;
    } else if (std::memcmp(data + pos, "data", 4) == 0) {
      shape.dataOffset = pos + 8;
      dataBytes = std::min<std::size_t>(chunkSize, available);  // a truncated last chunk is kept
      haveData = true;
      if (haveFormat) break;
    }
    pos += 8 + static_cast<std::size_t>(chunkSize) + (chunkSize & 1u);
  }
  if (!haveFormat || !haveData) {
    error = "WAV file without a format or data chunk";
    return false;
  }
  const bool integer = shape.format == 1 &&
                       (shape.bits == 8 || shape.bits == 16 || shape.bits == 24 || shape.bits == 32);
  const bool floating = shape.format == 3 && (shape.bits == 32 || shape.bits == 64);
  if (!integer && !floating) {
    error = "WAV encoding " + std::to_string(shape.format) + " with " + std::to_string(shape.bits) +
            "-bit samples is not supported (PCM 8/16/24/32-bit and float 32/64-bit are)";
    return false;
  }
  if (shape.channels >= 1) {
    const std::size_t frameBytes = static_cast<std::size_t>(shape.bits / 8) * shape.channels;
    shape.frames = static_cast<long>(std::min<std::size_t>(dataBytes / frameBytes, LONG_MAX));
  }
  std::string why;
  if (!CheckShape(shape.channels, shape.rate, shape.frames, why)) {
    error = "WAV file with " + why;
    return false;
  }
  return true;
}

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
      return (static_cast<int>(s[0]) - 128) / 128.f;
    case 24:
      return static_cast<float>(static_cast<std::int32_t>((s[0] << 8) | (s[1] << 16) |
                                                          (static_cast<std::uint32_t>(s[2]) << 24)) /
                                256) /
             8388608.f;
    default:
      return static_cast<float>(static_cast<std::int32_t>(U32(s)) / 2147483648.0);
  }
}

class WavReader : public PcmReader {
 public:
  WavReader(Bytes bytes, const WavShape& shape) : bytes_(std::move(bytes)), shape_(shape) {}

  long Read(std::int16_t* out, long frames) override {
    const long n = std::min(frames, shape_.frames - next_);
    const std::size_t sampleBytes = static_cast<std::size_t>(shape_.bits) / 8;
    const std::size_t frameBytes = sampleBytes * static_cast<std::size_t>(shape_.channels);
    const int kept = shape_.channels == 1 ? 1 : 2;
    const auto* base = reinterpret_cast<const unsigned char*>(bytes_->data()) + shape_.dataOffset;
    for (long f = 0; f < n; ++f) {
      const unsigned char* frame = base + static_cast<std::size_t>(next_ + f) * frameBytes;
      for (int c = 0; c < kept; ++c) {
        const unsigned char* s = frame + c * sampleBytes;
        out[f * kept + c] = shape_.format == 1 && shape_.bits == 16
                                ? static_cast<std::int16_t>(U16(s))
                                : AudioClip::ToPcm(WavSample(s, shape_));
      }
    }
    next_ += n;
    return n;
  }

  bool Seek(long frame) override {
    if (frame < 0 || frame > shape_.frames) return false;
    next_ = frame;
    return true;
  }

 private:
  Bytes bytes_;
  WavShape shape_;
  long next_ = 0;
};

// --- OGG Vorbis -----------------------------------------------------------------------------

// libvorbisfile reads the bytes in memory through these callbacks.
struct Cursor {
  Bytes bytes;
  std::size_t pos = 0;
};

std::size_t CursorRead(void* out, std::size_t size, std::size_t count, void* source) {
  auto* c = static_cast<Cursor*>(source);
  if (size == 0) return 0;
  const std::size_t n = std::min(count, (c->bytes->size() - c->pos) / size);
  std::memcpy(out, c->bytes->data() + c->pos, n * size);
  c->pos += n * size;
  return n;
}

int CursorSeek(void* source, ogg_int64_t offset, int whence) {
  auto* c = static_cast<Cursor*>(source);
  const auto size = static_cast<ogg_int64_t>(c->bytes->size());
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(c->pos);
  if (whence == SEEK_END) base = size;
  if (offset > size || offset < -size) return -1;
  const ogg_int64_t to = base + offset;
  if (to < 0 || to > size) return -1;
  c->pos = static_cast<std::size_t>(to);
  return 0;
}

long CursorTell(void* source) { return static_cast<long>(static_cast<Cursor*>(source)->pos); }

class OggReader : public PcmReader {
 public:
  explicit OggReader(Bytes bytes) { cursor_.bytes = std::move(bytes); }
  ~OggReader() override {
    if (open_) ov_clear(&file_);
  }
  OggReader(const OggReader&) = delete;
  OggReader& operator=(const OggReader&) = delete;

  // Opens the stream and reads its shape; false with `error` set when it is not one the game
  // plays.
  bool Open(int& channels, long& rate, long& frames, std::string& error) {
    const ov_callbacks callbacks{CursorRead, CursorSeek, nullptr, CursorTell};
    if (ov_open_callbacks(&cursor_, &file_, nullptr, 0, callbacks) != 0) {
      error = "not a readable OGG Vorbis stream";
      return false;
    }
    open_ = true;
    if (ov_streams(&file_) != 1) {
      error = "an OGG file of several chained streams is not supported";
      return false;
    }
    const vorbis_info* info = ov_info(&file_, 0);
    const ogg_int64_t total = ov_pcm_total(&file_, 0);
    if (!info || total < 0) {
      error = "an OGG Vorbis stream without a readable length";
      return false;
    }
    channels = info->channels;
    rate = info->rate;
    frames = total > LONG_MAX ? LONG_MAX : static_cast<long>(total);
    if (!CheckShape(channels, rate, frames, error)) {
      error = "OGG Vorbis stream with " + error;
      return false;
    }
    kept_ = channels == 1 ? 1 : 2;
    return true;
  }

  long Read(std::int16_t* out, long frames) override {
    long done = 0;
    int holes = 0;
    while (done < frames) {
      float** pcm = nullptr;
      int stream = 0;
      const long want = std::min(frames - done, 4096L);
      const long got = ov_read_float(&file_, &pcm, static_cast<int>(want), &stream);
      if (got == OV_HOLE && ++holes < 64) continue;  // a gap in the data: go on after it
      if (got < 0) return done > 0 ? done : -1;
      if (got == 0) break;
      for (long f = 0; f < got; ++f)
        for (int c = 0; c < kept_; ++c) out[(done + f) * kept_ + c] = AudioClip::ToPcm(pcm[c][f]);
      done += got;
    }
    return done;
  }

  bool Seek(long frame) override { return ov_pcm_seek(&file_, frame) == 0; }

 private:
  Cursor cursor_;
  OggVorbis_File file_{};
  bool open_ = false;
  int kept_ = 2;
};

}  // namespace

std::shared_ptr<AudioClip> DecodeSound(std::string bytes, const std::string& name,
                                       std::string& error) {
  auto shared = std::make_shared<const std::string>(std::move(bytes));
  const std::string_view view(*shared);
  if (view.size() >= 12 && view.substr(0, 4) == "RIFF" && view.substr(8, 4) == "WAVE") {
    WavShape shape;
    if (!ParseWav(view, shape, error)) return nullptr;
    return AudioClip::FromReader(
        [shared, shape] { return std::make_unique<WavReader>(shared, shape); }, shape.frames,
        static_cast<int>(shape.rate), shape.channels, name);
  }
  if (view.size() >= 4 && view.substr(0, 4) == "OggS") {
    int channels = 0;
    long rate = 0;
    long frames = 0;
    if (!OggReader(shared).Open(channels, rate, frames, error)) return nullptr;
    auto open = [shared]() -> std::unique_ptr<PcmReader> {
      auto reader = std::make_unique<OggReader>(shared);
      int c = 0;
      long r = 0, f = 0;
      std::string ignored;
      return reader->Open(c, r, f, ignored) ? std::move(reader) : nullptr;
    };
    return AudioClip::FromReader(std::move(open), frames, static_cast<int>(rate), channels, name);
  }
  error = "not a WAV or OGG Vorbis file";
  return nullptr;
}

}  // namespace engine::detail
