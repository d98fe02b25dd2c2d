#include "engine/audio/audio_mixer.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/tone_clip.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace engine {
namespace {

// A clip whose every frame holds the same left and right value.
AudioClipPtr ConstantClip(long frames, float left, float right) {
  std::vector<std::int16_t> samples;
  for (long i = 0; i < frames; ++i) {
    samples.push_back(AudioClip::ToPcm(left));
    samples.push_back(AudioClip::ToPcm(right));
  }
  return AudioClip::FromPcm(std::move(samples), 2);
}

// A clip counting its frames: frame i holds i / 1024 in both channels.
AudioClipPtr RampClip(long frames) {
  // Steps of 1 / 1024 are exactly 32 of the 32768 PCM steps, so these values survive the 16-bit
  // form unrounded and can be compared without a tolerance.
  std::vector<std::int16_t> samples;
  for (long i = 0; i < frames; ++i) {
    samples.push_back(AudioClip::ToPcm(static_cast<float>(i) / 1024.f));
    samples.push_back(AudioClip::ToPcm(static_cast<float>(i) / 1024.f));
  }
  return AudioClip::FromPcm(std::move(samples), 2);
}

// 16-bit clips hold 0.7 as 22938 / 32768: sums are right to a step or two.
constexpr float kStep = AudioClip::kPcmStep;

// Listener volume is global and outlives a test, so it is reset both before and after each one.
class AudioMixerTest : public ::testing::Test {
 protected:
  AudioMixerTest() { AudioListener::SetVolume(1.f); }
  ~AudioMixerTest() override { AudioListener::SetVolume(1.f); }

  std::vector<float> MixFrames(int frames) {
    // The buffer starts at 99, a value no mix gives, so the tests notice if Mix adds to old
    // contents or leaves silence unwritten.
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 99.f);
    mixer_.Mix(out.data(), frames);
    return out;
  }

  AudioMixer mixer_{true};
};

TEST_F(AudioMixerTest, AppliesVoiceGainsPerChannelAndListenerVolume) {
  // Left is 0.5 * 0.5 = 0.25 and right is 0.25 * 2 = 0.5; a voice starts at its full gains,
  // without a fade in.
  mixer_.Play(ConstantClip(100, 0.5f, 0.25f), 0.5f, 2.f, false);
  auto out = MixFrames(4);
  EXPECT_FLOAT_EQ(out[0], 0.25f);
  EXPECT_FLOAT_EQ(out[1], 0.5f);

  AudioListener::SetVolume(0.5f);
  out = MixFrames(4);
  // Listener volume takes effect at once. If it glided over the block as voice gains do, this last
  // frame would still be at about 0.156.
  EXPECT_FLOAT_EQ(out[6], 0.125f);
  EXPECT_FLOAT_EQ(out[7], 0.25f);

  AudioListener::SetVolume(0.f);
  out = MixFrames(4);
  for (float s : out) EXPECT_EQ(s, 0.f);
}

// Each kind has its own volume; a change glides over one piece, then holds exactly.
TEST_F(AudioMixerTest, KindVolumesScaleOnlyTheirKind) {
  mixer_.Play(ConstantClip(4000, 0.4f, 0.4f), 1.f, 1.f, false, SoundKind::Music);
  mixer_.Play(ConstantClip(4000, 0.2f, 0.2f), 1.f, 1.f, false, SoundKind::Effect);
  mixer_.SetKindVolume(SoundKind::Effect, 0.5f);
  mixer_.SetKindVolume(SoundKind::Voice, 7.f);
  EXPECT_EQ(mixer_.KindVolume(SoundKind::Voice), 1.f) << "clamped";
  MixFrames(AudioMixer::kPiece);
  const auto out = MixFrames(8);
  EXPECT_NEAR(out[0], 0.4f + 0.1f, 2 * kStep);
  mixer_.SetKindVolume(SoundKind::Music, 0.f);
  MixFrames(AudioMixer::kPiece);
  EXPECT_NEAR(MixFrames(8)[0], 0.1f, 2 * kStep);
}

TEST_F(AudioMixerTest, AMonoClipPlaysOnBothSidesWithEachSidesGain) {
  std::vector<std::int16_t> samples;
  for (float v : {0.5f, 0.25f, -0.5f}) samples.push_back(AudioClip::ToPcm(v));
  auto clip = AudioClip::FromPcm(std::move(samples), 1);
  ASSERT_EQ(clip->Frames(), 3);
  const VoiceHandle v = mixer_.Play(clip, 1.f, 0.5f, false);
  auto out = MixFrames(4);
  const float expected[] = {0.5f, 0.25f, 0.25f, 0.125f, -0.5f, -0.25f, 0.f, 0.f};
  // The three samples fill frames 0 to 2 on both sides, the right one halved; the fourth frame is
  // past the end and must be silent.
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
  EXPECT_FALSE(mixer_.IsPlaying(v));
}

TEST_F(AudioMixerTest, SumsVoicesAndTheLimiterHoldsThemUnderFullScale) {
  mixer_.Play(ConstantClip(10000, 0.7f, -0.7f), 1.f, 1.f, false);
  mixer_.Play(ConstantClip(10000, 0.2f, -0.2f), 1.f, 1.f, false);
  auto out = MixFrames(1);
  // Below the ceiling the limiter changes nothing; two steps of tolerance cover the rounding of
  // the two clips.
  EXPECT_NEAR(out[0], 0.9f, 2 * kStep);
  EXPECT_NEAR(out[1], -0.9f, 2 * kStep);
  mixer_.Play(ConstantClip(10000, 0.7f, -0.7f), 1.f, 1.f, false);
  out = MixFrames(512);
  // 1.6 would clip; every frame stands at the ceiling instead, both sides alike.
  for (std::size_t i = 0; i < out.size(); i += 2) {
    ASSERT_NEAR(out[i], AudioMixer::kCeiling, 1e-4f) << i;
    ASSERT_NEAR(out[i + 1], -AudioMixer::kCeiling, 1e-4f) << i;
  }
}

TEST_F(AudioMixerTest, TheLimiterLetsGoSoonAfterAPeak) {
  mixer_.Play(ConstantClip(2400, 0.9f, 0.9f), 1.f, 1.f, false);  // 50 ms loud
  mixer_.Play(ConstantClip(48000, 0.5f, 0.5f), 1.f, 1.f, false);
  // Together the clips reach 1.4, so the limiter has to pull the sum down for this whole block.
  auto out = MixFrames(2400);
  EXPECT_LE(out[2398], AudioMixer::kCeiling);
  out = MixFrames(24000);                // half a second of the quiet one alone
  EXPECT_LT(out[0], 0.5f);               // still held down just after the peak
  EXPECT_NEAR(out[47998], 0.5f, 1e-3f);  // and back to its own level
}

// The limiter at rest lets a quiet block through scaled by the volume alone; a single frame over
// the ceiling in such a block must still be caught, and the frames after it held down.
TEST_F(AudioMixerTest, OneLoudFrameInAQuietBlockIsLimited) {
  std::vector<std::int16_t> samples(2 * 1024, AudioClip::ToPcm(0.1f));
  samples[2 * 700] = samples[2 * 700 + 1] = AudioClip::ToPcm(0.99f);
  mixer_.Play(AudioClip::FromPcm(std::move(samples), 2), 1.f, 1.f, false);
  const auto out = MixFrames(1024);
  EXPECT_EQ(out[2 * 699], AudioClip::ToPcm(0.1f) * kStep) << "untouched before the peak";
  EXPECT_LE(out[2 * 700], AudioMixer::kCeiling);
  EXPECT_LE(out[2 * 700 + 1], AudioMixer::kCeiling);
  EXPECT_LT(out[2 * 701], 0.1f - kStep) << "still held down after it";
}

// Each kind's share of a mix is written whole, silence included, whatever the buffer held.
TEST_F(AudioMixerTest, EachKindsShareIsWrittenEvenWhenNothingOfItPlays) {
  mixer_.Play(ConstantClip(4000, 0.25f, 0.5f), 1.f, 1.f, false, SoundKind::Music);
  constexpr int kFrames = 700;  // several pieces and a part of one
  std::vector<float> out(2 * kFrames), shares(3 * out.size(), 99.f);
  AudioMixer::KindOutputs kinds{};
  for (std::size_t k = 0; k < kinds.size(); ++k) kinds[k] = shares.data() + k * out.size();
  mixer_.Mix(out.data(), kFrames, &kinds);
  const float* music = kinds[static_cast<std::size_t>(SoundKind::Music)];
  for (std::size_t i = 0; i < out.size(); ++i) {
    ASSERT_EQ(kinds[static_cast<std::size_t>(SoundKind::Effect)][i], 0.f) << i;
    ASSERT_EQ(kinds[static_cast<std::size_t>(SoundKind::Voice)][i], 0.f) << i;
    ASSERT_EQ(music[i], out[i]) << i;
  }
  EXPECT_NEAR(out[0], 0.25f, kStep);
  EXPECT_NEAR(out[1], 0.5f, kStep);
}

TEST_F(AudioMixerTest, SixteenBitClipsMixToTheFullRange) {
  EXPECT_EQ(AudioClip::ToPcm(2.f), 32767);
  EXPECT_EQ(AudioClip::ToPcm(-3.f), -32768);
  EXPECT_EQ(AudioClip::ToPcm(0.5f), 16384);
  EXPECT_EQ(AudioClip::ToPcm(std::nanf("")), 0);
  // At full volume the limiter would alter these samples. The negative end is exact, -32768 /
  // 32768, while the positive end stops at 32767 and so is one step short before the volume is
  // applied.
  AudioListener::SetVolume(0.5f);  // under the limiter's ceiling
  mixer_.Play(ConstantClip(10, -1.f, 1.f), 1.f, 1.f, false);
  auto out = MixFrames(1);
  EXPECT_EQ(out[0], -0.5f);
  EXPECT_NEAR(out[1], 0.5f, kStep);
}

TEST_F(AudioMixerTest, VoiceEndsExactlyAtTheEndOfItsClipAndSilenceFollows) {
  const VoiceHandle v = mixer_.Play(RampClip(6), 1.f, 1.f, false);
  auto out = MixFrames(4);
  EXPECT_TRUE(mixer_.IsPlaying(v));
  EXPECT_NEAR(mixer_.Position(v), 4.0 / AudioMixer::kSampleRate, 1e-12);
  // Only frames 4 and 5 are left of the six; the other half of the block must be zeros, and the
  // voice ends within this same block.
  out = MixFrames(4);
  EXPECT_FLOAT_EQ(out[0], 4.f / 1024.f);
  EXPECT_FLOAT_EQ(out[2], 5.f / 1024.f);
  EXPECT_EQ(out[4], 0.f);
  EXPECT_EQ(out[6], 0.f);
  EXPECT_FALSE(mixer_.IsPlaying(v));
  EXPECT_EQ(mixer_.ActiveVoices(), 0);
}

TEST_F(AudioMixerTest, LoopingVoiceWrapsWithoutAGap) {
  const VoiceHandle v = mixer_.Play(RampClip(3), 1.f, 1.f, true);
  auto out = MixFrames(7);
  const float expected[] = {0.f, 1.f / 1024, 2.f / 1024, 0.f, 1.f / 1024, 2.f / 1024, 0.f};
  for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(out[2 * i], expected[i]) << i;
  EXPECT_TRUE(mixer_.IsPlaying(v));
  // Seven frames of a three-frame loop leave the voice at frame 1. With looping off it plays the
  // remaining two and ends inside the next three.
  mixer_.SetLoop(v, false);
  MixFrames(3);
  EXPECT_FALSE(mixer_.IsPlaying(v));
}

TEST_F(AudioMixerTest, StaleHandlesNeverReachANewVoice) {
  const VoiceHandle first = mixer_.Play(ConstantClip(1, 0.1f, 0.1f), 1.f, 1.f, false);
  // Two frames outlast the one-frame clip, which ends the voice and frees its slot for the next
  // Play.
  MixFrames(2);
  const VoiceHandle second = mixer_.Play(ConstantClip(100, 0.1f, 0.1f), 1.f, 1.f, false);
  EXPECT_EQ(first.slot, second.slot);  // the slot is reused ...
  mixer_.Stop(first);                  // ... but the old handle no longer names it
  EXPECT_TRUE(mixer_.IsPlaying(second));
  EXPECT_FALSE(mixer_.IsPlaying(first));
  // A missing clip and an empty one both give a handle that tests false, so no voice is started.
  EXPECT_FALSE(mixer_.Play(nullptr, 1.f, 1.f, false));
  EXPECT_FALSE(mixer_.Play(std::make_shared<AudioClip>(), 1.f, 1.f, false));
}

TEST_F(AudioMixerTest, AFullMixerTakesTheOldestOneShotAndKeepsLoopingMusic) {
  const VoiceHandle music = mixer_.Play(ConstantClip(100, 0.f, 0.f), 1.f, 1.f, true);
  std::vector<VoiceHandle> shots;
  // Counting starts at 1 because the music already holds one voice; the mixer is exactly full
  // after the loop. The music is the oldest voice of all, yet the first one-shot has to give way.
  for (int i = 1; i < AudioMixer::kMaxVoices; ++i)
    shots.push_back(mixer_.Play(ConstantClip(100, 0.f, 0.f), 1.f, 1.f, false));
  EXPECT_EQ(mixer_.ActiveVoices(), AudioMixer::kMaxVoices);
  const VoiceHandle extra = mixer_.Play(ConstantClip(100, 0.f, 0.f), 1.f, 1.f, false);
  EXPECT_TRUE(mixer_.IsPlaying(extra));
  EXPECT_TRUE(mixer_.IsPlaying(music));
  EXPECT_FALSE(mixer_.IsPlaying(shots.front()));
  EXPECT_TRUE(mixer_.IsPlaying(shots.back()));
}

TEST_F(AudioMixerTest, HeadlessAdvanceCarriesFractionsOfAFrame) {
  // 1/60 s is 800 frames; 1/7 s is 6857.14 frames, whose remainders must add up.
  const long frames = 48000;
  const VoiceHandle v = mixer_.Play(ConstantClip(frames, 0.f, 0.f), 1.f, 1.f, false);
  for (int i = 0; i < 6; ++i) mixer_.AdvanceHeadless(1.0 / 7.0);
  EXPECT_TRUE(mixer_.IsPlaying(v));
  EXPECT_NEAR(mixer_.Position(v), 6.0 / 7.0, 1.0 / AudioMixer::kSampleRate);
  // Dropping the remainders would leave the voice at 7 * 6857 = 47999 frames, one short of its end
  // and still playing.
  mixer_.AdvanceHeadless(1.0 / 7.0);
  EXPECT_FALSE(mixer_.IsPlaying(v));
}

TEST_F(AudioMixerTest, VolumeChangeOnADeviceGlidesAcrossOneBlock) {
  const VoiceHandle v = mixer_.Play(ConstantClip(1000, 1.f, 1.f), 0.f, 0.f, false);
  // This block is mixed at gain 0 first, so that the change meets a voice already sounding. The
  // gain then rises by a quarter of the way per frame, 0, 0.125, 0.25, 0.375, and reaches 0.5 as
  // the next block begins.
  MixFrames(4);
  mixer_.SetGains(v, 0.5f, 0.5f);
  auto out = MixFrames(4);
  EXPECT_FLOAT_EQ(out[0], 0.f);
  EXPECT_NEAR(out[2], 0.125f, kStep);
  EXPECT_NEAR(out[6], 0.375f, kStep);
  out = MixFrames(2);
  EXPECT_NEAR(out[0], 0.5f, kStep);
}

// The audio thread mixes while the main thread starts and stops voices; run under the sanitizer
// build this catches races and use-after-free of clips released by the main thread.
TEST_F(AudioMixerTest, MixOnAnotherThreadWhileVoicesStartAndStop) {
  std::atomic<bool> stop{false};
  std::atomic<long> blocks{0};
  // The device thread only sets this flag; the check is made on the main thread after the join.
  std::atomic<bool> outOfRange{false};
  std::thread device([&] {
    std::vector<float> out(256 * 2);
    while (!stop.load()) {
      mixer_.Mix(out.data(), 256);
      for (float s : out)
        if (s < -1.f || s > 1.f) outOfRange = true;
      ++blocks;
    }
  });
  std::vector<VoiceHandle> live;
  // Clips last 10 to 50 ms and every seventh one loops, so voices end by themselves, by Stop and
  // by StopAll. Many play at once at 0.9, and only the limiter keeps their sum in range.
  for (int i = 0; i < 3000; ++i) {
    // Each clip is dropped by the main thread right after starting: only the mixer holds it.
    live.push_back(
        mixer_.Play(MakeToneClip(0.01 * (i % 5 + 1), 200.f + i, 0.9f), 1.f, 1.f, i % 7 == 0));
    if (live.size() > 20) {
      // By now this handle may name a voice that has ended or been replaced; stopping it must then
      // do nothing.
      mixer_.Stop(live.front());
      live.erase(live.begin());
    }
    if (i % 500 == 0) mixer_.StopAll();
  }
  while (blocks.load() < 10) std::this_thread::yield();
  // Stopping only after ten blocks makes sure mixing really took place, even if the main loop
  // finished first.
  stop = true;
  device.join();
  EXPECT_FALSE(outOfRange.load());
}

}  // namespace
}  // namespace engine
