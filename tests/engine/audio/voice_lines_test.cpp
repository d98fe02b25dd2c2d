// Voice lines speak one at a time, and music is lowered under them.
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// Every sample holds the same value, so the level of a mixed frame tells which clip is heard, and
// two clips summed would give a level neither has. The length is rounded down to whole frames.
AudioClipPtr Constant(double seconds, float value) {
  return AudioClip::FromPcm(
      std::vector<std::int16_t>(static_cast<std::size_t>(seconds * AudioMixer::kSampleRate),
                                AudioClip::ToPcm(value)),
      1);
}

class VoiceLines : public ::testing::Test {
 protected:
  // The listener's volume is static and outlives a test; at 1 the expected levels equal the clips'
  // own values.
  VoiceLines() { AudioListener::SetVolume(1.f); }

  /// Mixes `seconds`; returns the left side of each kind's share, one value per frame.
  std::array<std::vector<float>, kSoundKinds> Mix(double seconds) {
    const int frames = static_cast<int>(seconds * AudioMixer::kSampleRate);
    // Room for at least one frame even when `seconds` rounds down to none, so front() and back()
    // of the result stay valid.
    std::vector<float> out(2 * static_cast<std::size_t>(std::max(frames, 1)));
    std::vector<float> stereo(out.size() * kSoundKinds);
    AudioMixer::KindOutputs kinds{};
    // One block serves all kinds: kind k gets its interleaved stereo at k * out.size(), so no two
    // shares overlap.
    for (std::size_t k = 0; k < kinds.size(); ++k) kinds[k] = stereo.data() + k * out.size();
    mixer_.Mix(out.data(), frames, &kinds);
    std::array<std::vector<float>, kSoundKinds> left;
    for (std::size_t k = 0; k < kinds.size(); ++k)
      for (std::size_t i = 0; i < out.size(); i += 2) left[k].push_back(kinds[k][i]);
    return left;
  }
  static const std::vector<float>& Of(const std::array<std::vector<float>, kSoundKinds>& m,
                                      SoundKind k) {
    return m[static_cast<std::size_t>(k)];
  }

  VoiceHandle Line(double seconds, float value, LineStart start = LineStart::AfterCurrent) {
    return mixer_.Play(Constant(seconds, value), 1.f, 1.f, false, SoundKind::Voice, start);
  }

  AudioMixer mixer_{true};
};

TEST_F(VoiceLines, ASecondLineWaitsAndThenSpeaksFromItsStart) {
  const VoiceHandle first = Line(0.1, 0.1f);
  const VoiceHandle second = Line(0.1, 0.2f);
  EXPECT_TRUE(mixer_.IsPlaying(second));  // waiting counts as playing
  // Mixes exactly the first line's length; the second begins only with the next call, hence its
  // position of 0 below.
  auto m = Mix(0.1);
  for (float v : Of(m, SoundKind::Voice)) ASSERT_NEAR(v, 0.1f, 1e-4f);  // never the sum
  EXPECT_FALSE(mixer_.IsPlaying(first));
  EXPECT_EQ(mixer_.Position(second), 0.0);
  m = Mix(0.1);
  EXPECT_NEAR(Of(m, SoundKind::Voice).front(), 0.2f, 1e-4f);
  EXPECT_NEAR(Of(m, SoundKind::Voice).back(), 0.2f, 1e-4f);
  EXPECT_FALSE(mixer_.IsPlaying(second));
}

TEST_F(VoiceLines, ALineThatSpeaksNowSilencesTheOthers) {
  const VoiceHandle first = Line(1, 0.1f);
  const VoiceHandle waiting = Line(1, 0.2f);
  Mix(0.05);
  const VoiceHandle now = Line(1, 0.3f, LineStart::Now);
  EXPECT_FALSE(mixer_.IsPlaying(first));
  EXPECT_FALSE(mixer_.IsPlaying(waiting));
  auto m = Mix(0.05);
  EXPECT_NEAR(Of(m, SoundKind::Voice).front(), 0.3f, 1e-4f);
  EXPECT_TRUE(mixer_.IsPlaying(now));
}

TEST_F(VoiceLines, OnlyTheNewestLinesWait) {
  Line(0.1, 0.1f);
  const VoiceHandle a = Line(0.1, 0.2f);
  const VoiceHandle b = Line(0.1, 0.3f);
  const VoiceHandle c = Line(0.1, 0.4f);
  // One line speaks and two may wait: the fourth call pushes out `a`, the oldest of those waiting.
  EXPECT_FALSE(mixer_.IsPlaying(a));  // gave way
  EXPECT_TRUE(mixer_.IsPlaying(b));
  EXPECT_TRUE(mixer_.IsPlaying(c));
  Mix(0.1);
  EXPECT_NEAR(Of(Mix(0.01), SoundKind::Voice).front(), 0.3f, 1e-4f);  // in order
}

TEST_F(VoiceLines, EffectsNeitherWaitNorLowerTheMusic) {
  Line(1, 0.1f);
  mixer_.Play(Constant(1, 0.2f), 1.f, 1.f, false);
  const auto m = Mix(0.01);
  EXPECT_NEAR(Of(m, SoundKind::Effect).front(), 0.2f, 1e-4f);
  EXPECT_NEAR(Of(m, SoundKind::Voice).front(), 0.1f, 1e-4f);
}

TEST_F(VoiceLines, MusicGoesDownTenDecibelsUnderALineAndComesBackWithinASecond) {
  mixer_.Play(Constant(10, 0.5f), 1.f, 1.f, true, SoundKind::Music);
  auto m = Mix(0.5);
  EXPECT_NEAR(Of(m, SoundKind::Music).back(), 0.5f, 1e-4f);
  Line(1.0, 0.3f);
  m = Mix(1.0);
  // Refers into `m`, so it has to be read before `m` is assigned the next mix.
  const auto& music = Of(m, SoundKind::Music);
  // Smooth: no step between frames bigger than a small fraction of the level.
  for (std::size_t i = 1; i < music.size(); ++i)
    ASSERT_LT(std::fabs(music[i] - music[i - 1]), 0.005f) << i;
  // Ten decibels down in amplitude: 0.5 * 10^(-0.5) is about 0.158. Dropping there from 0.5 in one
  // frame would be a step of 0.34, far over the 0.005 allowed above.
  const float ducked = 0.5f * std::pow(10.f, -10.f / 20.f);
  EXPECT_NEAR(music[static_cast<std::size_t>(0.5 * AudioMixer::kSampleRate)], ducked, 1e-3f);
  EXPECT_NEAR(music.back(), ducked, 1e-3f);
  m = Mix(1.0);  // the line has ended
  const float back = Of(m, SoundKind::Music).back();
  // Above -1 dB means more than about 0.446 of the original 0.5, so the rise need not be quite
  // complete after a second.
  EXPECT_GT(20.f * std::log10(back / 0.5f), -1.f);
}

}  // namespace
}  // namespace engine
