// Sound as the engine holds it: a clip whose length is known at once and whose PCM is made when it
// is needed, either whole (short clips) or piece by piece while it plays (long ones, music).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

/// Reads a sound's PCM in pieces: frames of 16-bit samples, in the clip's channel count, at the
/// clip's source rate. Used by one thread at a time.
class PcmReader {
 public:
  virtual ~PcmReader() = default;
  /// Writes up to `frames` frames to `out`; returns the frames written, 0 at the end of the sound
  /// and -1 when the data is broken.
  virtual long Read(std::int16_t* out, long frames) = 0;
  /// Moves to frame `frame` from the start; false when it cannot.
  virtual bool Seek(long frame) = 0;
};

/// PCM at the mixer's rate: 16-bit samples (half the memory of float; the mixer turns them into
/// floats as it mixes), mono or interleaved stereo. A mono clip plays on both sides.
///
/// A clip made from a reader knows its length from the file's header. One at the mixer's rate is
/// streamed: each voice that plays it opens its own reader and decodes a little ahead of itself,
/// so a clip holds no decoded sound while nothing plays it (a scene loads dozens of lines and
/// calls it may never play). One at another rate decodes its samples whole, resampled, on the
/// first call of Samples() (or earlier, on the background decoder), from any thread.
class AudioClip {
 public:
  static constexpr int kSampleRate = 48000;
  /// Channels of the mixer's output (a clip may have one).
  static constexpr int kChannels = 2;
  /// The value of one step of a sample, as a float in [-1, 1).
  static constexpr float kPcmStep = 1.f / 32768.f;

  /// Opens a reader at the sound's start; null when the bytes cannot be read after all.
  using ReaderFactory = std::function<std::unique_ptr<PcmReader>()>;

  AudioClip() = default;
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  /// A clip of samples already at the mixer's rate (`channels` 1 or 2).
  static std::shared_ptr<AudioClip> FromPcm(std::vector<std::int16_t> samples, int channels,
                                            std::string name = {});
  /// A clip of `sourceFrames` frames at `sourceRate` that `open` reads. Streamed at the mixer's
  /// rate; otherwise decoded whole (and resampled linearly) on first use.
  static std::shared_ptr<AudioClip> FromReader(ReaderFactory open, long sourceFrames,
                                               int sourceRate, int channels, std::string name);

  const std::string& Name() const { return name_; }
  /// 1 (mono) or 2 (stereo).
  int Channels() const { return channels_; }
  /// Frames at the mixer's rate.
  long Frames() const { return frames_; }
  /// Length in seconds.
  float Length() const { return static_cast<float>(frames_) / kSampleRate; }
  /// The rate of the file it came from (resampled to kSampleRate when it differs).
  int SourceRate() const { return sourceRate_; }

  /// True for a clip that is played from a reader of its own per voice, never decoded whole.
  bool Streamed() const { return streamed_; }
  /// A reader at the mixer's rate for a streamed clip (null otherwise or when it cannot open).
  std::unique_ptr<PcmReader> OpenStream() const;

  /// Every sample (Frames() * Channels()), decoded now when not yet. A streamed clip is decoded
  /// whole here too, so players use OpenStream() for it. A clip that fails to decode reads as
  /// silence and logs one error naming it.
  const std::vector<std::int16_t>& Samples() const;
  /// True when the samples are decoded and held.
  bool Decoded() const;
  /// Sample `i` of Samples() as a float in [-1, 1).
  float At(std::size_t i) const { return Samples()[i] * kPcmStep; }

  /// Decodes a clip that is not streamed on the background decoder, so that its first play does
  /// not wait; does nothing for a streamed or decoded clip, or while background decoding is off.
  static void DecodeAhead(const std::shared_ptr<const AudioClip>& clip);
  /// Background decoding is off until a sound device opens (a headless run never needs the
  /// samples) and always off in a build without threads, where clips decode on first use.
  static void SetBackgroundDecoding(bool on);
  static bool BackgroundDecoding();

  /// A float sample in [-1, 1] as the nearest 16-bit sample (clamped: 1 becomes 32767; NaN 0).
  static std::int16_t ToPcm(float v) {
    // Rounded half away from zero without a library call: decoding converts millions of these.
    if (!(v == v)) return 0;  // NaN from a broken float file is silence
    const float c = std::clamp(v, -1.f, 1.f) * 32768.f;
    const int s = static_cast<int>(c + (c >= 0.f ? 0.5f : -0.5f));
    return static_cast<std::int16_t>(std::min(s, 32767));
  }
  /// ToPcm of `frames` samples of `left`, interleaved with as many of `right` when it is given
  /// (stereo), into `out`. Decoders convert whole runs at once; on x86 four samples at a time.
  static void ToPcmFrames(const float* left, const float* right, std::int16_t* out, long frames);

 private:
  void DecodeLocked() const;

  std::string name_;
  int channels_ = 2;
  long frames_ = 0;
  int sourceRate_ = kSampleRate;
  long sourceFrames_ = 0;
  bool streamed_ = false;
  ReaderFactory open_;

  mutable std::mutex mutex_;
  mutable std::vector<std::int16_t> samples_;
  mutable bool decoded_ = false;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
