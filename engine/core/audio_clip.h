// Decoded sound as the engine holds it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Decoded PCM at the mixer's rate: interleaved stereo float samples in [-1, 1].
struct AudioClip {
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;

  std::vector<float> samples;  ///< frames * 2 values, left then right
  std::string name;            ///< resource path it came from

  long Frames() const { return static_cast<long>(samples.size()) / kChannels; }
  /// Length in seconds.
  float Length() const { return static_cast<float>(Frames()) / kSampleRate; }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
