#include "engine/core/audio_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace engine {
namespace {

// Decoders convert whole runs of float samples at once (four at a time on x86); every sample must
// come out as the one-by-one conversion gives it, in either channel and in a run's last few.
TEST(AudioClipPcm, ARunConvertsEverySampleAsOneByOne) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float half = 0.5f / 32768.f;  // halfway between two 16-bit steps
  std::vector<float> values = {0.f,
                               -0.f,
                               1.f,
                               -1.f,
                               nan,
                               inf,
                               -inf,
                               2.f,
                               -3.f,
                               half,
                               -half,
                               3 * half,
                               -3 * half,
                               0.99999f,
                               -0.99999f,
                               32767.5f / 32768.f,
                               1e-30f,
                               -1e-30f,
                               0.25f,
                               -0.7f,
                               1e30f,
                               -1e30f,
                               std::nextafter(half, 0.f),
                               std::nextafter(-half, 0.f)};
  for (int i = 0; i < 37; ++i) values.push_back(std::sin(static_cast<float>(i)) * 1.2f);
  for (const long frames : {static_cast<long>(values.size()), 7L, 3L}) {
    SCOPED_TRACE(frames);
    std::vector<float> right(values.rbegin(), values.rend());
    std::vector<std::int16_t> mono(static_cast<std::size_t>(frames));
    std::vector<std::int16_t> stereo(2 * mono.size());
    AudioClip::ToPcmFrames(values.data(), nullptr, mono.data(), frames);
    AudioClip::ToPcmFrames(values.data(), right.data(), stereo.data(), frames);
    for (std::size_t f = 0; f < mono.size(); ++f) {
      ASSERT_EQ(mono[f], AudioClip::ToPcm(values[f])) << "mono " << f << " " << values[f];
      ASSERT_EQ(stereo[2 * f], AudioClip::ToPcm(values[f])) << "left " << f;
      ASSERT_EQ(stereo[2 * f + 1], AudioClip::ToPcm(right[f])) << "right " << f;
    }
  }
}

}  // namespace
}  // namespace engine
