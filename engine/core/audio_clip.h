// Decoded sound as the engine holds it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Decoded PCM at the mixer's rate: 16-bit samples (half the memory of float; the mixer turns them
/// into floats as it mixes), mono or interleaved stereo. A mono clip plays on both sides.
struct AudioClip {
  static constexpr int kSampleRate = 48000;
  /// Channels of the mixer's output (a clip may have one).
  static constexpr int kChannels = 2;
  /// The value of one step of a sample, as a float in [-1, 1).
  static constexpr float kPcmStep = 1.f / 32768.f;

  std::vector<std::int16_t> samples;  ///< frames * channels values; stereo: left then right
  std::string name;                   ///< resource path it came from
  int channels = 2;                   ///< 1 (mono) or 2 (stereo)

  long Frames() const { return static_cast<long>(samples.size()) / (channels == 1 ? 1 : 2); }
  /// Length in seconds.
  float Length() const { return static_cast<float>(Frames()) / kSampleRate; }
  /// Sample `i` as a float in [-1, 1).
  float At(std::size_t i) const { return samples[i] * kPcmStep; }

  /// A float sample in [-1, 1] as the nearest 16-bit sample (clamped: 1 becomes 32767; NaN 0).
  static std::int16_t ToPcm(float v) {
    // Rounded half away from zero without a library call: decoding converts millions of these.
    if (!(v == v)) return 0;  // NaN from a broken float file is silence
    const float c = std::clamp(v, -1.f, 1.f) * 32768.f;
    const int s = static_cast<int>(c + (c >= 0.f ? 0.5f : -0.5f));
    return static_cast<std::int16_t>(std::min(s, 32767));
  }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
