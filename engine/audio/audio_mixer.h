// AudioMixer: the engine's own small mixer. Voices play clips (48 kHz 16-bit, mono or interleaved
// stereo, turned into float as they are mixed) with a left and right gain each. A short clip plays
// from its decoded samples; a long one (music) from a ClipStream that the main thread fills once
// per frame. While nothing can be heard (the listener volume at 0: the game muted) Mix only moves
// the voices on: nothing is decoded or mixed, and a streaming voice lets its stream go and gets a
// new one at its place when it can be heard again, so the music goes on where it would have been.
//
// Every voice is of one SoundKind. Voice lines (the characters' words, an animal's call) speak
// one at a time: a line started while another speaks waits for it (LineStart::AfterCurrent) or
// silences it (LineStart::Now). While a line speaks, music is lowered by kMusicDuckDb, smoothly,
// and comes back within a second after the last line. The sum is scaled by the listener volume
// and goes through a limiter that keeps every sample within kCeiling, so the output never clips.
//
// Threads: the main thread starts, changes and stops voices; a device backend calls Mix() from
// its audio thread. Both sides take one mutex for a few microseconds; Mix() never allocates or
// frees memory (a finished voice keeps its clip until the main thread reclaims the slot).
// Without a device the mixer is driven by the engine's clock instead: AdvanceHeadless() moves
// every voice on by that much time without any samples (nothing is decoded; with a headless
// output, see SetHeadlessOutput, it mixes and hands the sound over instead), so lengths and "is
// playing" behave as they would on a device.
#pragma once

#include "engine/audio/clip_stream.h"
#include "engine/core/audio_clip.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class Engine;

/// Names one voice of the mixer; stale once the voice has ended and its slot is reused.
struct VoiceHandle {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;  ///< 0 never names a voice
  explicit operator bool() const { return generation != 0; }
  bool operator==(const VoiceHandle&) const = default;
};

/// What a sound is to the mix.
enum class SoundKind : std::uint8_t {
  Effect,  ///< taps, picks, clicks: mixed as they come
  Music,   ///< lowered while a voice line speaks
  Voice,   ///< voice lines: one at a time, over lowered music
};
inline constexpr int kSoundKinds = 3;

/// How a voice line starts when another one speaks.
enum class LineStart : std::uint8_t {
  AfterCurrent,  ///< waits until the lines before it have spoken
  Now,           ///< silences every line speaking or waiting and speaks at once
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
 public:
  static constexpr int kSampleRate = AudioClip::kSampleRate;
  static constexpr int kChannels = AudioClip::kChannels;
  /// Voices that can sound at once; a start beyond that takes the oldest non-looping voice.
  static constexpr int kMaxVoices = 64;
  /// Lines that may wait behind the one speaking; a newer one drops the oldest waiting.
  static constexpr int kMaxWaitingLines = 2;
  /// How much music is lowered under a voice line, and how fast it goes down and comes back.
  static constexpr float kMusicDuckDb = -10.f;
  static constexpr float kDuckAttackSeconds = 0.06f;
  static constexpr float kDuckHoldSeconds = 0.3f;
  static constexpr float kDuckReleaseSeconds = 0.2f;
  /// The limiter's ceiling (about -0.5 dBFS) and how fast it lets go after a peak.
  static constexpr float kCeiling = 0.944f;
  static constexpr float kLimiterReleaseSeconds = 0.08f;
  /// Frames mixed in one piece (the kinds are summed per piece).
  static constexpr int kPiece = 256;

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
  /// null or empty clip. A voice line (kind Voice) may wait for its turn: it counts as playing
  /// meanwhile and starts from its beginning when the lines before it have ended.
  VoiceHandle Play(AudioClipPtr clip, float gainLeft, float gainRight, bool loop,
                   SoundKind kind = SoundKind::Effect, LineStart start = LineStart::AfterCurrent);
  /// Stops the voice now; a stale handle is ignored.
  void Stop(VoiceHandle voice);
  void StopAll();
  void SetGains(VoiceHandle voice, float gainLeft, float gainRight);
  void SetLoop(VoiceHandle voice, bool loop);
  /// True until the voice has played its clip to the end (never, while looping) or was stopped.
  bool IsPlaying(VoiceHandle voice) const;
  /// Seconds played into the clip (0 for a voice that is not playing).
  double Position(VoiceHandle voice) const;
  /// Voices sounding now (waiting lines included).
  int ActiveVoices() const;
  /// True while a voice line speaks (not counting lines that only wait).
  bool LineSpeaking() const;
  /// Scales every sound of `kind` (linear, clamped to [0, 1]; 1 at start). The change glides
  /// over a few milliseconds, so it never clicks.
  void SetKindVolume(SoundKind kind, float volume);
  float KindVolume(SoundKind kind) const;

  /// Each kind's share of a mix, after the ducking and before the listener volume and limiter:
  /// interleaved stereo frames per kind, indexed by SoundKind.
  using KindOutputs = std::array<float*, kSoundKinds>;
  /// Audio thread: writes `frames` interleaved stereo frames into `out` and advances the voices.
  /// With `kinds`, also writes every kind's share there.
  void Mix(float* out, int frames, const KindOutputs* kinds = nullptr);
  /// No device: advances every voice by `seconds`, without producing samples unless a headless
  /// output is set.
  void AdvanceHeadless(double seconds);
  /// No device: from now on sounds are decoded and mixed as on a device, and every mixed block
  /// goes to `sink`: `count` interleaved stereo frames of the output and of each kind's share. An
  /// empty function stops it. Used to record and measure what a headless run sounds like.
  using HeadlessOutput = std::function<void(const float* mix, const KindOutputs& kinds, int count)>;
  void SetHeadlessOutput(HeadlessOutput sink);
  /// Main thread, with a device: decodes ahead for the voices that stream (once per frame). While
  /// nothing can be heard their streams are let go; once it can, each gets a new one at its place.
  void FeedStreams();

 private:
  struct Voice {
    AudioClipPtr clip;  // owned by the main thread; Mix reads only the raw fields below
    const std::int16_t* data = nullptr;  // a decoded clip's samples
    std::shared_ptr<ClipStream> stream;  // or a long clip's stream; neither: headless, silent
    long frames = 0;
    int channels = 2;  // of the clip
    long position = 0;
    float targetLeft = 0.f, targetRight = 0.f;
    float appliedLeft = 0.f, appliedRight = 0.f;
    std::uint32_t generation = 0;
    std::uint64_t startOrder = 0;
    SoundKind kind = SoundKind::Effect;
    bool loop = false;
    bool playing = false;   // the slot is in use (a waiting line included)
    bool waiting = false;   // a voice line waiting for its turn
    bool streamed = false;  // the clip plays from a stream
    // The voice moved on without taking from its stream (nothing could be heard), so the stream
    // is no longer at its place: it waits for a new one.
    bool streamBehind = false;
  };

  void SetHasDevice(bool hasDevice);
  // Gives the voices already started something to play (their samples or a stream).
  void PreparePcm();
  // Sound is heard (a device) or recorded (a headless output): clips must be decoded.
  bool Audible() const { return hasDevice_ || static_cast<bool>(headlessOutput_); }
  // A device plays what nobody can hear: the listener's volume is 0.
  bool Silent() const;
  // Main thread: new streams at their voices' places for the streaming voices without one.
  void ReopenStreams();
  // What a voice of `clip` starting at `position` plays on a device: the decoded samples
  // (decoding them now if needed) or a new stream.
  static void PcmFor(const AudioClip& clip, long position, const std::int16_t*& data,
                     std::shared_ptr<ClipStream>& stream);
  // Mixes (out != null) or just advances `frames`; caller holds mutex_.
  void Render(float* out, int frames, const KindOutputs* kinds);
  // One piece of at most kPiece frames, starting `offset` frames into the block.
  void RenderPiece(float* out, int frames, const KindOutputs* kinds, int offset);
  static void RenderVoice(Voice& v, float* out, int frames);
  // Gives the turn to the oldest waiting line when no line speaks.
  void PassTheTurn();
  bool AnyLineSpeaking() const;
  static void Free(Voice& v, AudioClipPtr& clip, std::shared_ptr<ClipStream>& stream);
  // Listener volume and limiter, in place.
  void Limit(float* out, int frames);
  Voice* Lookup(VoiceHandle h);
  const Voice* Lookup(VoiceHandle h) const;

  mutable std::mutex mutex_;
  std::array<Voice, kMaxVoices> voices_{};
  std::uint32_t nextGeneration_ = 1;
  std::uint64_t nextStartOrder_ = 1;
  double headlessRemainder_ = 0.0;  // fraction of a frame carried between headless steps
  bool hasDevice_ = false;
  int frameHook_ = 0;
  std::array<std::array<float, kPiece * kChannels>, kSoundKinds> kindBuffers_{};
  std::array<float, kSoundKinds> kindVolume_{1.f, 1.f, 1.f};   // asked for
  std::array<float, kSoundKinds> kindApplied_{1.f, 1.f, 1.f};  // reached by the mix
  float duckGain_ = 1.f;                                       // applied to music
  float duckHoldLeft_ = 0.f;  // seconds music stays lowered after the last line
  float limiterGain_ = 1.f;
  HeadlessOutput headlessOutput_;     // main thread only
  std::vector<float> headlessBlock_;  // the output, then each kind's share
};

}  // namespace engine
