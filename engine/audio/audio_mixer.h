// AudioMixer: the engine's own small mixer. Voices play clips (48 kHz 16-bit, mono or interleaved
// stereo, turned into float as they are mixed) with a left and right gain each; the sum is scaled
// by the listener volume and clamped to [-1, 1]. A short clip plays from its decoded samples; a
// long one (music) from a ClipStream that the main thread fills once per frame.
//
// Threads: the main thread starts, changes and stops voices; a device backend calls Mix() from
// its audio thread. Both sides take one mutex for a few microseconds; Mix() never allocates or
// frees memory (a finished voice keeps its clip until the main thread reclaims the slot).
// Without a device the mixer is driven by the engine's clock instead: AdvanceHeadless() moves
// every voice on by that much time without any samples (nothing is decoded), so lengths and "is
// playing" behave as they would on a device.
#pragma once

#include "engine/audio/clip_stream.h"
#include "engine/core/audio_clip.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

namespace engine {

class Engine;

/// Names one voice of the mixer; stale once the voice has ended and its slot is reused.
struct VoiceHandle {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;  ///< 0 never names a voice
  explicit operator bool() const { return generation != 0; }
  bool operator==(const VoiceHandle&) const = default;
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
 public:
  static constexpr int kSampleRate = AudioClip::kSampleRate;
  static constexpr int kChannels = AudioClip::kChannels;
  /// Voices that can sound at once; a start beyond that takes the oldest non-looping voice.
  static constexpr int kMaxVoices = 64;

  explicit AudioMixer(bool hasDevice = false);
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  /// One-call setup: provides a mixer as the engine's service. Without a device it advances
  /// with the engine's unscaled clock once per frame; with one, the backend must call Mix().
  /// Calling it again switches the existing mixer's mode. The returned pointer keeps the mixer
  /// alive for a backend thread that may outlive the engine's services.
  static std::shared_ptr<AudioMixer> Install(Engine& engine, bool hasDevice);
  /// The engine's mixer; installs a headless one when there is none yet.
  static AudioMixer& Of(Engine& engine);
  /// The current engine's mixer, or null when no engine or no mixer exists.
  static AudioMixer* Find();

  bool HasDevice() const { return hasDevice_; }

  /// Starts `clip` from its beginning. Gains are linear, >= 0. Returns an empty handle for a
  /// null or empty clip.
  VoiceHandle Play(AudioClipPtr clip, float gainLeft, float gainRight, bool loop);
  /// Stops the voice now; a stale handle is ignored.
  void Stop(VoiceHandle voice);
  void StopAll();
  void SetGains(VoiceHandle voice, float gainLeft, float gainRight);
  void SetLoop(VoiceHandle voice, bool loop);
  /// True until the voice has played its clip to the end (never, while looping) or was stopped.
  bool IsPlaying(VoiceHandle voice) const;
  /// Seconds played into the clip (0 for a voice that is not playing).
  double Position(VoiceHandle voice) const;
  /// Voices sounding now.
  int ActiveVoices() const;

  /// Audio thread: writes `frames` interleaved stereo frames into `out` and advances the voices.
  void Mix(float* out, int frames);
  /// No device: advances every voice by `seconds` without producing samples.
  void AdvanceHeadless(double seconds);
  /// Main thread, with a device: decodes ahead for the voices that stream (once per frame).
  void FeedStreams();

 private:
  struct Voice {
    AudioClipPtr clip;  // owned by the main thread; Mix reads only the raw fields below
    const std::int16_t* data = nullptr;    // a decoded clip's samples
    std::shared_ptr<ClipStream> stream;    // or a long clip's stream; neither: headless, silent
    long frames = 0;
    int channels = 2;  // of the clip
    long position = 0;
    float targetLeft = 0.f, targetRight = 0.f;
    float appliedLeft = 0.f, appliedRight = 0.f;
    std::uint32_t generation = 0;
    std::uint64_t startOrder = 0;
    bool loop = false;
    bool playing = false;
  };

  void SetHasDevice(bool hasDevice);
  // What a voice of `clip` starting at `position` plays on a device: the decoded samples
  // (decoding them now if needed) or a new stream.
  static void PcmFor(const AudioClip& clip, long position, const std::int16_t*& data,
                     std::shared_ptr<ClipStream>& stream);
  // Mixes (out != null) or just advances `frames`; caller holds mutex_.
  void Render(float* out, int frames);
  Voice* Lookup(VoiceHandle h);
  const Voice* Lookup(VoiceHandle h) const;

  mutable std::mutex mutex_;
  std::array<Voice, kMaxVoices> voices_{};
  std::uint32_t nextGeneration_ = 1;
  std::uint64_t nextStartOrder_ = 1;
  double headlessRemainder_ = 0.0;  // fraction of a frame carried between headless steps
  bool hasDevice_ = false;
  int frameHook_ = 0;
};

}  // namespace engine
