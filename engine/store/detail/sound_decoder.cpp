#include "engine/store/detail/decoders.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>
#pragma GCC diagnostic pop

namespace engine::detail {
namespace {

std::uint32_t U32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Interleaved frames of any channel count and rate as a clip: mono stays mono (the mixer plays it
// on both sides, at half the memory), otherwise the first two channels; resampled linearly to the
// mixer's rate, in 16 bits. One pass, so a long clip costs no float copies on the way.
template <class T>
std::shared_ptr<AudioClip> Finish(const T* in, std::size_t frames, int channels, int rate,
                                  const std::string& name) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->channels = channels == 1 ? 1 : 2;
  const std::size_t stride = static_cast<std::size_t>(channels);
  const std::size_t kept = static_cast<std::size_t>(clip->channels);
  if (rate == AudioClip::kSampleRate) {
    clip->samples.resize(frames * kept);
    for (std::size_t f = 0; f < frames; ++f) {
      const T* p = in + f * stride;
      for (std::size_t c = 0; c < kept; ++c) {
        if constexpr (std::is_same_v<T, short>) {
          clip->samples[f * kept + c] = p[c];
        } else {
          clip->samples[f * kept + c] = AudioClip::ToPcm(p[c]);
        }
      }
    }
    return clip;
  }
  if (frames == 0) return clip;
  const auto outFrames =
      static_cast<std::size_t>(static_cast<double>(frames) * AudioClip::kSampleRate / rate + 0.5);
  clip->samples.resize(outFrames * kept);
  // The source position in 32.32 fixed point, stepped per output frame.
  const auto step = static_cast<std::uint64_t>(
      std::llround(static_cast<double>(rate) / AudioClip::kSampleRate * 4294967296.0));
  std::uint64_t pos = 0;
  for (std::size_t f = 0; f < outFrames; ++f, pos += step) {
    std::size_t i = static_cast<std::size_t>(pos >> 32);
    std::uint32_t frac = static_cast<std::uint32_t>(pos);
    if (i >= frames - 1) {
      i = frames - 1;
      frac = 0;
    }
    const std::size_t j = i + 1 < frames ? i + 1 : i;
    const T* a = in + i * stride;
    const T* b = in + j * stride;
    for (std::size_t c = 0; c < kept; ++c) {
      if constexpr (std::is_same_v<T, short>) {
        const std::int64_t t = frac >> 16;  // 16-bit weight
        clip->samples[f * kept + c] = static_cast<std::int16_t>(a[c] + (((b[c] - a[c]) * t) >> 16));
      } else {
        const float t = static_cast<float>(frac) * (1.f / 4294967296.f);
        clip->samples[f * kept + c] = AudioClip::ToPcm(a[c] + (b[c] - a[c]) * t);
      }
    }
  }
  return clip;
}

std::shared_ptr<AudioClip> DecodeWav(std::string_view bytes, const std::string& name,
                                     std::string& error) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  int format = 0;
  int channels = 0;
  int rate = 0;
  int bits = 0;
  bool haveFormat = false;
  const unsigned char* pcm = nullptr;
  std::size_t pcmBytes = 0;
  for (std::size_t pos = 12; pos + 8 <= size;) {
    const std::uint32_t chunkSize = U32(data + pos + 4);
    const unsigned char* body = data + pos + 8;
    const std::size_t available = size - pos - 8;
    if (std::memcmp(data + pos, "fmt ", 4) == 0) {
      if (chunkSize < 16 || available < 16) break;
      format = U16(body);
      channels = U16(body + 2);
      rate = static_cast<int>(U32(body + 4));
      bits = U16(body + 14);
      if (format == 0xFFFE && chunkSize >= 40 && available >= 40) format = U16(body + 24);
      haveFormat = true;
    } else if (std::memcmp(data + pos, "data", 4) == 0) {
      pcm = body;
      pcmBytes = std::min<std::size_t>(chunkSize, available);  // tolerate a truncated last chunk
      if (haveFormat) break;
    }
    pos += 8 + static_cast<std::size_t>(chunkSize) + (chunkSize & 1u);
  }
  if (!haveFormat || !pcm) {
    error = "WAV file without a format or data chunk";
    return nullptr;
  }
  if (channels < 1 || channels > 16 || rate < 1000 || rate > 384000) {
    error = "WAV file with " + std::to_string(channels) + " channels at " + std::to_string(rate) +
            " Hz is not supported";
    return nullptr;
  }
  const bool integer = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  const bool floating = format == 3 && (bits == 32 || bits == 64);
  if (!integer && !floating) {
    error = "WAV encoding " + std::to_string(format) + " with " + std::to_string(bits) +
            "-bit samples is not supported (PCM 8/16/24/32-bit and float 32/64-bit are)";
    return nullptr;
  }
  const std::size_t sampleBytes = static_cast<std::size_t>(bits) / 8;
  const std::size_t count = pcmBytes / sampleBytes / static_cast<std::size_t>(channels) *
                            static_cast<std::size_t>(channels);
  std::vector<float> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char* s = pcm + i * sampleBytes;
    float v = 0.f;
    if (floating && bits == 32) {
      std::memcpy(&v, s, 4);
    } else if (floating) {
      double d = 0;
      std::memcpy(&d, s, 8);
      v = static_cast<float>(d);
    } else if (bits == 8) {
      v = (static_cast<int>(s[0]) - 128) / 128.f;
    } else if (bits == 16) {
      v = static_cast<std::int16_t>(U16(s)) / 32768.f;
    } else if (bits == 24) {
      const std::int32_t x = static_cast<std::int32_t>((s[0] << 8) | (s[1] << 16) |
                                                       (static_cast<std::uint32_t>(s[2]) << 24));
      v = static_cast<float>(x / 256) / 8388608.f;
    } else {
      v = static_cast<float>(static_cast<std::int32_t>(U32(s)) / 2147483648.0);
    }
    samples[i] = v;
  }
  return Finish(samples.data(), samples.size() / static_cast<std::size_t>(channels), channels, rate,
                name);
}

std::shared_ptr<AudioClip> DecodeOgg(std::string_view bytes, const std::string& name,
                                     std::string& error) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "file too large";
    return nullptr;
  }
  int channels = 0;
  int rate = 0;
  short* output = nullptr;
  const int frames =
      stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                               static_cast<int>(bytes.size()), &channels, &rate, &output);
  if (frames < 0 || !output || channels < 1 || rate <= 0) {
    std::free(output);
    error = "not a readable OGG Vorbis stream";
    return nullptr;
  }
  auto clip = Finish(output, static_cast<std::size_t>(frames), channels, rate, name);
  std::free(output);
  return clip;
}

}  // namespace

std::shared_ptr<AudioClip> DecodeSound(std::string_view bytes, const std::string& name,
                                       std::string& error) {
  if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE") {
    return DecodeWav(bytes, name, error);
  }
  if (bytes.size() >= 4 && bytes.substr(0, 4) == "OggS") return DecodeOgg(bytes, name, error);
  error = "not a WAV or OGG Vorbis file";
  return nullptr;
}

}  // namespace engine::detail
