#include "engine/audio/clip_stream.h"

#include "tests/common/engine_fixture.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace engine {
namespace {

// Frame f of the sound holds f % 30000 in every channel; `length` frames in all, or fewer when
// the file is shorter than its header says (`readable`). Counts the readers it opens.
struct RampSound {
  long length = 0;
  long readable = -1;  // -1: all of `length`
  int channels = 1;
  int opened = 0;
  long read = 0;  // frames read by all its readers

  static std::int16_t At(long frame) { return static_cast<std::int16_t>(frame % 30000); }

  AudioClip::ReaderFactory Factory() {
    return [this]() -> std::unique_ptr<PcmReader> {
      ++opened;
      return std::make_unique<Reader>(*this);
    };
  }

  struct Reader : PcmReader {
    explicit Reader(const RampSound& s) : sound(s) {}
    long Read(std::int16_t* out, long frames) override {
      const long end = sound.readable >= 0 ? sound.readable : sound.length;
      const long n = std::min(frames, end - next);
      for (long f = 0; f < n; ++f)
        for (int c = 0; c < sound.channels; ++c) out[f * sound.channels + c] = At(next + f);
      next += n;
      const_cast<RampSound&>(sound).read += n;
      return n;
    }
    bool Seek(long frame) override {
      next = frame;
      return true;
    }
    const RampSound& sound;
    long next = 0;
  };
};

std::vector<std::int16_t> TakeAll(ClipStream& stream, long frames, int channels) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * channels);
  long done = 0;
  while (done < frames) {
    stream.Fill();
    const long got = stream.Take(out.data() + done * channels, frames - done);
    EXPECT_GT(got, 0);
    if (got <= 0) break;
    done += got;
  }
  return out;
}

TEST(ClipStream, GivesTheClipsFramesInOrderAcrossTheBufferAndTheClipsEnd) {
  RampSound sound{.length = 50000, .channels = 2};
  ClipStream stream(sound.Factory()(), 2, sound.length, 30000);
  // From frame 30000 to the end, then from the start again: three buffers' worth.
  const long frames = 3 * ClipStream::kBufferFrames;
  const auto out = TakeAll(stream, frames, 2);
  for (long i = 0; i < frames; ++i) {
    const std::int16_t want = RampSound::At((30000 + i) % sound.length);
    ASSERT_EQ(out[2 * i], want) << "frame " << i;
    ASSERT_EQ(out[2 * i + 1], want) << "frame " << i;
  }
}

TEST(ClipStream, ASoundShorterThanItsHeaderIsPaddedWithSilenceAndStaysInStep) {
  RampSound sound{.length = 1000, .readable = 600};
  ClipStream stream(sound.Factory()(), 1, sound.length);
  const auto out = TakeAll(stream, 2500, 1);
  for (long i = 0; i < 2500; ++i) {
    const long inClip = i % 1000;
    ASSERT_EQ(out[i], inClip < 600 ? RampSound::At(inClip) : 0) << "frame " << i;
  }
}

// A stream decodes at most its ring ahead: the ring's frames, or a shorter clip's.
TEST(ClipStream, TakesNoMoreThanWasDecoded) {
  for (const long length : {100000L, 4800L}) {
    SCOPED_TRACE(length);
    RampSound sound{.length = length};
    ClipStream stream(sound.Factory()(), 1, sound.length);
    const long ring = std::min(length, ClipStream::kBufferFrames);
    std::vector<std::int16_t> out(1000);
    EXPECT_EQ(stream.Take(out.data(), 1000), 0);  // nothing decoded before the first Fill
    stream.Fill();
    EXPECT_EQ(stream.Buffered(), ring);
    EXPECT_EQ(sound.read, ring);
    EXPECT_EQ(stream.Take(out.data(), 1000), 1000);
    EXPECT_EQ(stream.Buffered(), ring - 1000);
  }
}

// A clip as long as a piece of music, far longer than a stream's ring.
constexpr long kLongClip = 10 * 48000 + 4800;

TEST(StreamedVoice, PlaysTheDecodedFramesAndWaitsWhenTheStreamRunsDry) {
  RampSound sound{.length = kLongClip};
  auto clip = AudioClip::FromReader(sound.Factory(), sound.length, 48000, 1, "music");
  ASSERT_TRUE(clip->Streamed());
  AudioMixer mixer(true);
  const VoiceHandle v = mixer.Play(clip, 1.f, 1.f, true);
  std::vector<float> out(2 * 256);
  mixer.Mix(out.data(), 256);  // not fed yet: silence, and the voice has not moved
  EXPECT_EQ(out[0], 0.f);
  EXPECT_EQ(mixer.Position(v), 0.0);
  mixer.FeedStreams();
  for (int block = 0; block < 3; ++block) mixer.Mix(out.data(), 256);
  // The third block starts at frame 512; the mono ramp plays on both sides.
  for (int i = 0; i < 256; ++i) {
    ASSERT_FLOAT_EQ(out[2 * i], RampSound::At(512 + i) * AudioClip::kPcmStep) << i;
    ASSERT_FLOAT_EQ(out[2 * i + 1], RampSound::At(512 + i) * AudioClip::kPcmStep) << i;
  }
  EXPECT_NEAR(mixer.Position(v), 768.0 / 48000, 1e-9);
  EXPECT_FALSE(clip->Decoded());  // never decoded whole
}

TEST(StreamedVoice, WithoutADeviceNothingIsDecodedOrOpened) {
  RampSound longSound{.length = kLongClip};
  RampSound shortSound{.length = 4800};
  auto music = AudioClip::FromReader(longSound.Factory(), longSound.length, 48000, 1, "music");
  auto tap = AudioClip::FromReader(shortSound.Factory(), shortSound.length, 48000, 1, "tap");
  AudioMixer mixer(false);
  const VoiceHandle m = mixer.Play(music, 1.f, 1.f, false);
  const VoiceHandle t = mixer.Play(tap, 1.f, 1.f, false);
  mixer.AdvanceHeadless(0.05);
  EXPECT_TRUE(mixer.IsPlaying(m));
  EXPECT_TRUE(mixer.IsPlaying(t));  // 0.1 s long on the clock, though never decoded
  mixer.AdvanceHeadless(0.06);
  EXPECT_FALSE(mixer.IsPlaying(t));
  EXPECT_EQ(longSound.opened, 0);
  EXPECT_EQ(shortSound.opened, 0);
  EXPECT_FALSE(tap->Decoded());
}

// A short clip (a tap, a spoken line) streams too: it holds no decoded sound before or after
// it plays, and plays every frame of itself once.
TEST(StreamedVoice, AShortClipPlaysFromItsStreamAndHoldsNothingDecoded) {
  RampSound sound{.length = 1500};
  auto tap = AudioClip::FromReader(sound.Factory(), sound.length, 48000, 1, "tap");
  ASSERT_TRUE(tap->Streamed());
  AudioMixer mixer(true);
  const VoiceHandle v = mixer.Play(tap, 1.f, 1.f, false);
  std::vector<float> out(2 * 2048);
  mixer.FeedStreams();
  mixer.Mix(out.data(), 2048);
  for (int i = 0; i < 2048; ++i)
    ASSERT_FLOAT_EQ(out[2 * i], i < 1500 ? RampSound::At(i) * AudioClip::kPcmStep : 0.f) << i;
  EXPECT_FALSE(mixer.IsPlaying(v));
  EXPECT_EQ(sound.opened, 1);
  EXPECT_FALSE(tap->Decoded());
}

// Muting (the listener's volume at 0) stops the decoding and mixing, not the music: unmuted, it
// goes on from where it would have been had it played all along.
TEST(StreamedVoice, WhileNothingCanBeHeardItIsNotDecodedAndKeepsItsPlace) {
  RampSound sound{.length = kLongClip};
  auto clip = AudioClip::FromReader(sound.Factory(), sound.length, 48000, 1, "music");
  struct Unmute {
    ~Unmute() { AudioListener::SetVolume(1.f); }
  } unmute;
  AudioMixer mixer(true);
  const VoiceHandle v = mixer.Play(clip, 1.f, 1.f, true);
  std::vector<float> out(2 * 256);
  auto mix = [&](long& at) {
    mixer.Mix(out.data(), 256);
    at += 256;
  };
  auto expectRampFrom = [&](long from) {
    for (int i = 0; i < 256; ++i)
      ASSERT_FLOAT_EQ(out[2 * i], RampSound::At(from + i) * AudioClip::kPcmStep) << from + i;
  };
  auto expectSilence = [&] {
    for (float x : out) ASSERT_EQ(x, 0.f);
  };
  auto frameOf = [&] { return std::lround(mixer.Position(v) * 48000); };
  long at = 0;
  mixer.FeedStreams();
  for (int block = 0; block < 4; ++block) mix(at);
  expectRampFrom(at - 256);

  AudioListener::SetVolume(0.f);
  const long readWhenMuted = sound.read;
  for (int frame = 0; frame < 200; ++frame) {  // about 3 s of frames, 4 blocks each
    for (int block = 0; block < 4; ++block) mix(at);
    mixer.FeedStreams();
  }
  expectSilence();
  EXPECT_EQ(frameOf(), at) << "it went on as if heard";
  EXPECT_EQ(sound.read, readWhenMuted) << "nothing decoded while muted";
  EXPECT_GT(at, 2 * ClipStream::kBufferFrames) << "well past what was decoded before";

  // Unmuted: until the next frame gives it a new stream the voice waits, then plays on.
  AudioListener::SetVolume(1.f);
  mixer.Mix(out.data(), 256);
  expectSilence();
  EXPECT_EQ(frameOf(), at);
  mixer.FeedStreams();
  mix(at);
  expectRampFrom(at - 256);

  // Muted for a moment between two frames: the stream it had is behind and is not played.
  AudioListener::SetVolume(0.f);
  mix(at);
  AudioListener::SetVolume(1.f);
  mixer.Mix(out.data(), 256);
  expectSilence();
  mixer.FeedStreams();
  mix(at);
  expectRampFrom(at - 256);
  EXPECT_EQ(frameOf(), at);
}

class StreamedVoiceOnAnEngine : public testing_support::EngineTest {};

TEST_F(StreamedVoiceOnAnEngine, AVoiceStartedWithoutADeviceGoesOnWhereItIsWhenOneOpens) {
  RampSound sound{.length = kLongClip};
  auto clip = AudioClip::FromReader(sound.Factory(), sound.length, 48000, 1, "music");
  auto mixer = AudioMixer::Install(engine_, false);
  const VoiceHandle v = mixer->Play(clip, 1.f, 1.f, true);
  StepSeconds(0.5);
  EXPECT_EQ(sound.opened, 0);
  AudioMixer::Install(engine_, true);  // a device opened
  Step();                              // the frame fills the stream
  const long at = std::lround(mixer->Position(v) * 48000);
  EXPECT_EQ(at, 24000);
  std::vector<float> out(2 * 16);
  mixer->Mix(out.data(), 16);
  for (int i = 0; i < 16; ++i)
    ASSERT_FLOAT_EQ(out[2 * i], RampSound::At(at + i) * AudioClip::kPcmStep);
}

}  // namespace
}  // namespace engine
