/*
 * Builds 16-bit stereo clips in memory, either from a computed sine wave or from zero samples.
 */
#include "engine/audio/tone_clip.h"

#include "engine/core/math.h"

#include <cmath>

namespace engine {
namespace {
long FramesFor(double seconds) {
  // Rounds to the nearest frame, so 0.01 s at 48000 Hz is 480 frames; zero or negative lengths
  // give an empty clip.
  return seconds <= 0.0 ? 0 : std::lround(seconds * AudioClip::kSampleRate);
}
}  // namespace

AudioClipPtr MakeToneClip(double seconds, float frequency, float amplitude, std::string name) {
  const long frames = FramesFor(seconds);
  std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * AudioClip::kChannels);
  // Phase advance per frame, in radians.
  const double w = 2.0 * kPi * frequency / AudioClip::kSampleRate;
  for (long i = 0; i < frames; ++i) {
    const std::int16_t s =
        AudioClip::ToPcm(amplitude * static_cast<float>(std::sin(w * static_cast<double>(i))));
    samples[2 * i] = s;
    samples[2 * i + 1] = s;
  }
  return AudioClip::FromPcm(std::move(samples), AudioClip::kChannels, std::move(name));
}

AudioClipPtr MakeSilentClip(double seconds, std::string name) {
  // The vector's elements start at zero, which is silence in signed PCM.
  std::vector<std::int16_t> samples(static_cast<std::size_t>(FramesFor(seconds)) *
                                    AudioClip::kChannels);
  return AudioClip::FromPcm(std::move(samples), AudioClip::kChannels, std::move(name));
}

}  // namespace engine
