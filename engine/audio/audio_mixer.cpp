#include "engine/audio/audio_mixer.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

AudioMixer::AudioMixer(bool hasDevice) : hasDevice_(hasDevice) {}

AudioMixer::~AudioMixer() = default;

std::shared_ptr<AudioMixer> AudioMixer::Install(Engine& engine, bool hasDevice) {
  std::shared_ptr<AudioMixer> mixer;
  if (AudioMixer* existing = engine.Service<AudioMixer>()) {
    mixer = existing->shared_from_this();
  } else {
    mixer = std::make_shared<AudioMixer>(hasDevice);
    engine.Provide(mixer);
  }
  mixer->SetHasDevice(hasDevice);
  if (mixer->frameHook_ != 0) {
    engine.RemoveFrameHook(mixer->frameHook_);
    mixer->frameHook_ = 0;
  }
  // The raw pointer is safe: the hook runs only while the engine (and so its services) lives.
  AudioMixer* raw = mixer.get();
  if (hasDevice) {
    mixer->frameHook_ = engine.AddFrameHook(FramePhase::Late, [raw] { raw->FeedStreams(); });
  } else {
    mixer->frameHook_ = engine.AddFrameHook(FramePhase::Late, [raw, &engine] {
      raw->AdvanceHeadless(engine.GetTime().UnscaledDeltaTime());
    });
  }
  return mixer;
}

AudioMixer& AudioMixer::Of(Engine& engine) {
  if (AudioMixer* m = engine.Service<AudioMixer>()) return *m;
  return *Install(engine, false);
}

AudioMixer* AudioMixer::Find() {
  return Engine::Exists() ? Engine::Current().Service<AudioMixer>() : nullptr;
}

AudioMixer::Voice* AudioMixer::Lookup(VoiceHandle h) {
  if (!h || h.slot >= voices_.size()) return nullptr;
  Voice& v = voices_[h.slot];
  return v.generation == h.generation ? &v : nullptr;
}

const AudioMixer::Voice* AudioMixer::Lookup(VoiceHandle h) const {
  return const_cast<AudioMixer*>(this)->Lookup(h);
}

void AudioMixer::PcmFor(const AudioClip& clip, long position, const std::int16_t*& data,
                        std::shared_ptr<ClipStream>& stream) {
  data = nullptr;
  stream.reset();
  if (clip.Streamed()) {
    stream =
        std::make_shared<ClipStream>(clip.OpenStream(), clip.Channels(), clip.Frames(), position);
  } else {
    data = clip.Samples().data();
  }
}

void AudioMixer::SetHasDevice(bool hasDevice) {
  std::lock_guard lock(mutex_);
  if (hasDevice && !Audible()) PreparePcm();
  hasDevice_ = hasDevice;
}

void AudioMixer::PreparePcm() {
  // Voices started on the clock have nothing to play yet; they go on where they are.
  for (Voice& v : voices_)
    if (v.playing && v.clip && !v.data && !v.stream) PcmFor(*v.clip, v.position, v.data, v.stream);
}

bool AudioMixer::Silent() const {
  // A recording wants every kind's share, whatever the listener's volume.
  return hasDevice_ && !headlessOutput_ && AudioListener::Volume() <= 0.f;
}

void AudioMixer::FeedStreams() {
  std::array<std::shared_ptr<ClipStream>, kMaxVoices> streams;
  std::array<std::shared_ptr<ClipStream>, kMaxVoices> released;  // freed after the lock
  bool reopen = false;
  {
    std::lock_guard lock(mutex_);
    const bool silent = Silent();
    for (std::size_t i = 0; i < voices_.size(); ++i) {
      Voice& v = voices_[i];
      if (!v.playing || !v.streamed) continue;
      // Nothing decodes what cannot be heard; a stream left behind is of no use any more.
      if (v.stream && (silent || v.streamBehind)) released[i] = std::move(v.stream);
      v.streamBehind = false;
      if (silent) continue;
      streams[i] = v.stream;
      reopen = reopen || !v.stream;
    }
  }
  if (reopen) ReopenStreams();
  // Decoding happens outside the lock, so the audio thread never waits for it.
  for (auto& s : streams)
    if (s) s->Fill();
}

void AudioMixer::ReopenStreams() {
  struct Wanted {
    std::size_t slot;
    std::uint32_t generation;
    AudioClipPtr clip;
    long position;
  };
  std::vector<Wanted> wanted;
  {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < voices_.size(); ++i) {
      const Voice& v = voices_[i];
      if (v.playing && v.streamed && !v.stream)
        wanted.push_back({i, v.generation, v.clip, v.position});
    }
  }
  for (Wanted& w : wanted) {
    // Opened and filled outside the lock; a voice without a stream waits where it is meanwhile.
    auto stream = std::make_shared<ClipStream>(w.clip->OpenStream(), w.clip->Channels(),
                                               w.clip->Frames(), w.position);
    stream->Fill();
    std::lock_guard lock(mutex_);
    Voice& v = voices_[w.slot];
    // Moved on meanwhile (muted again) or ended: the next frame tries again.
    if (v.playing && v.generation == w.generation && !v.stream && v.position == w.position)
      v.stream = std::move(stream);
  }
}

VoiceHandle AudioMixer::Play(AudioClipPtr clip, float gainLeft, float gainRight, bool loop,
                             SoundKind kind, LineStart start) {
  if (!clip || clip->Frames() <= 0) return {};
  // A developer's line, so a test (or a grown-up with --log) can tell which clips a run played.
  if (!clip->Name().empty()) Log::Info("audio: plays " + clip->Name());
  // Without a device or a recording nothing is heard, so nothing is decoded.
  const std::int16_t* data = nullptr;
  std::shared_ptr<ClipStream> stream;
  if (Audible()) PcmFor(*clip, 0, data, stream);
  // Freed after the lock, never on the audio thread.
  std::array<AudioClipPtr, kMaxVoices + 1> released;
  std::array<std::shared_ptr<ClipStream>, kMaxVoices + 1> releasedStreams;
  std::size_t freed = 0;
  VoiceHandle handle;
  {
    std::lock_guard lock(mutex_);
    bool wait = false;
    if (kind == SoundKind::Voice && start == LineStart::Now) {
      for (Voice& v : voices_)
        if (v.playing && v.kind == SoundKind::Voice) {
          Free(v, released[freed], releasedStreams[freed]);
          ++freed;
        }
    } else if (kind == SoundKind::Voice) {
      wait = AnyLineSpeaking();
      // At most kMaxWaitingLines wait: the oldest waiting one gives way to this one.
      int waiting = 0;
      Voice* oldest = nullptr;
      for (Voice& v : voices_) {
        if (!v.playing || !v.waiting) continue;
        ++waiting;
        if (!oldest || v.startOrder < oldest->startOrder) oldest = &v;
      }
      if (wait && waiting >= kMaxWaitingLines && oldest) {
        Free(*oldest, released[freed], releasedStreams[freed]);
        ++freed;
      }
    }
    // A free slot, else the oldest one-shot voice, else the oldest voice of all.
    Voice* slot = nullptr;
    for (Voice& v : voices_)
      if (!v.playing) {
        slot = &v;
        break;
      }
    if (!slot) {
      for (int pass = 0; pass < 2 && !slot; ++pass) {
        for (Voice& v : voices_) {
          if (pass == 0 && v.loop) continue;
          if (!slot || v.startOrder < slot->startOrder) slot = &v;
        }
      }
    }
    Free(*slot, released[freed], releasedStreams[freed]);
    slot->clip = std::move(clip);
    slot->data = data;
    slot->stream = std::move(stream);
    slot->streamed = slot->clip->Streamed();
    slot->streamBehind = false;
    slot->frames = slot->clip->Frames();
    slot->channels = slot->clip->Channels();
    slot->position = 0;
    slot->targetLeft = slot->appliedLeft = std::max(0.f, gainLeft);
    slot->targetRight = slot->appliedRight = std::max(0.f, gainRight);
    slot->loop = loop;
    slot->kind = kind;
    slot->playing = true;
    slot->waiting = wait;
    slot->startOrder = nextStartOrder_++;
    slot->generation = nextGeneration_++;
    if (nextGeneration_ == 0) nextGeneration_ = 1;
    handle.slot = static_cast<std::uint32_t>(slot - voices_.data());
    handle.generation = slot->generation;
  }
  return handle;
}

void AudioMixer::Free(Voice& v, AudioClipPtr& clip, std::shared_ptr<ClipStream>& stream) {
  v.playing = false;
  v.waiting = false;
  v.data = nullptr;
  clip = std::move(v.clip);
  stream = std::move(v.stream);
}

void AudioMixer::Stop(VoiceHandle voice) {
  AudioClipPtr released;
  std::shared_ptr<ClipStream> releasedStream;
  std::lock_guard lock(mutex_);
  if (Voice* v = Lookup(voice)) Free(*v, released, releasedStream);
}

void AudioMixer::StopAll() {
  std::array<AudioClipPtr, kMaxVoices> released;
  std::array<std::shared_ptr<ClipStream>, kMaxVoices> releasedStreams;
  std::lock_guard lock(mutex_);
  for (std::size_t i = 0; i < voices_.size(); ++i)
    Free(voices_[i], released[i], releasedStreams[i]);
}

void AudioMixer::SetGains(VoiceHandle voice, float gainLeft, float gainRight) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Lookup(voice)) {
    v->targetLeft = std::max(0.f, gainLeft);
    v->targetRight = std::max(0.f, gainRight);
    if (!hasDevice_ || v->waiting) {
      v->appliedLeft = v->targetLeft;
      v->appliedRight = v->targetRight;
    }
  }
}

void AudioMixer::SetLoop(VoiceHandle voice, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Lookup(voice)) v->loop = loop;
}

bool AudioMixer::IsPlaying(VoiceHandle voice) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Lookup(voice);
  return v && v->playing;
}

double AudioMixer::Position(VoiceHandle voice) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Lookup(voice);
  return v && v->playing ? static_cast<double>(v->position) / kSampleRate : 0.0;
}

int AudioMixer::ActiveVoices() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.playing; }));
}

bool AudioMixer::LineSpeaking() const {
  std::lock_guard lock(mutex_);
  return AnyLineSpeaking();
}

bool AudioMixer::AnyLineSpeaking() const {
  return std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) {
    return v.playing && !v.waiting && v.kind == SoundKind::Voice;
  });
}

void AudioMixer::PassTheTurn() {
  if (AnyLineSpeaking()) return;
  Voice* next = nullptr;
  for (Voice& v : voices_)
    if (v.playing && v.waiting && (!next || v.startOrder < next->startOrder)) next = &v;
  if (next) next->waiting = false;
}

void AudioMixer::Mix(float* out, int frames, const KindOutputs* kinds) {
  if (frames <= 0) return;
  std::memset(out, 0, sizeof(float) * static_cast<std::size_t>(frames) * kChannels);
  std::lock_guard lock(mutex_);
  if (!kinds && Silent()) {
    // Nobody can hear it: the voices move on, as they would have played, and nothing is mixed.
    Render(nullptr, frames, nullptr);
    limiterGain_ = 1.f;
    return;
  }
  Render(out, frames, kinds);
  Limit(out, frames);
}

void AudioMixer::Limit(float* out, int frames) {
  // Instant attack: a frame that would pass the ceiling lowers the gain to just reach it, so no
  // sample ever does; the gain then recovers smoothly.
  const float master = AudioListener::Volume();
  const int values = frames * kChannels;
  if (limiterGain_ == 1.f) {
    // The common case: the limiter is at rest and no sample of the block reaches the ceiling, so
    // the loop below would leave the gain at 1 and every sample scaled by the volume alone.
    int over = 0;  // counted rather than or-ed: the compiler checks several samples at once
    for (int i = 0; i < values; ++i) over += std::fabs(out[i] * master) > kCeiling ? 1 : 0;
    if (over == 0) {
      for (int i = 0; i < values; ++i) out[i] *= master;
      return;
    }
  }
  const float release = 1.f - std::exp(-1.f / (kLimiterReleaseSeconds * kSampleRate));
  float gain = limiterGain_;
  for (int i = 0; i < frames; ++i) {
    float& l = out[2 * i];
    float& r = out[2 * i + 1];
    l *= master;
    r *= master;
    const float peak = std::max(std::fabs(l), std::fabs(r));
    if (peak * gain > kCeiling) gain = kCeiling / peak;
    l = std::clamp(l * gain, -kCeiling, kCeiling);
    r = std::clamp(r * gain, -kCeiling, kCeiling);
    gain += (1.f - gain) * release;
    if (gain > 0.99999f) gain = 1.f;
  }
  limiterGain_ = gain;
}

void AudioMixer::SetHeadlessOutput(HeadlessOutput sink) {
  std::lock_guard lock(mutex_);
  const bool wasAudible = Audible();
  headlessOutput_ = std::move(sink);
  if (!wasAudible && Audible()) PreparePcm();
}

void AudioMixer::AdvanceHeadless(double seconds) {
  if (seconds <= 0.0) return;
  const double exact = seconds * kSampleRate + headlessRemainder_;
  // The tolerance keeps sums like 7 * (1/7 s) from landing one frame short.
  const double whole = std::floor(exact + 1e-6);
  headlessRemainder_ = exact - whole;
  long frames = static_cast<long>(whole);
  if (headlessOutput_) {
    // Mixed as a device would mix it, in device-sized blocks.
    constexpr std::size_t kBlock = 1024;
    constexpr std::size_t kValues = kBlock * kChannels;
    headlessBlock_.resize(kValues * (1 + kSoundKinds));
    KindOutputs kinds{};
    for (std::size_t k = 0; k < kinds.size(); ++k)
      kinds[k] = headlessBlock_.data() + (k + 1) * kValues;
    while (frames > 0) {
      FeedStreams();
      const int step = static_cast<int>(std::min<long>(frames, static_cast<long>(kBlock)));
      Mix(headlessBlock_.data(), step, &kinds);
      headlessOutput_(headlessBlock_.data(), kinds, step);
      frames -= step;
    }
    return;
  }
  std::lock_guard lock(mutex_);
  // Render takes an int; a long stall is advanced in pieces.
  while (frames > 0) {
    const int step = static_cast<int>(std::min<long>(frames, 1 << 20));
    Render(nullptr, step, nullptr);
    frames -= step;
  }
}

namespace {

// Adds `span` frames of `src` (mono or stereo) to the stereo `dst`, gains gliding by a step a
// frame.
void MixSpan(const std::int16_t* src, int channels, int span, float* dst, float& gl, float& gr,
             float stepL, float stepR) {
  if (stepL == 0.f && stepR == 0.f) {
    // Gains that hold (the usual case): the same sums, without the gliding's chain from frame
    // to frame, so the compiler handles several frames at once.
    const float l = gl, r = gr;
    if (channels == 1) {
      for (int i = 0; i < span; ++i) {
        const float s = static_cast<float>(src[i]);
        dst[2 * i] += s * l;
        dst[2 * i + 1] += s * r;
      }
    } else {
      for (int i = 0; i < span; ++i) {
        dst[2 * i] += static_cast<float>(src[2 * i]) * l;
        dst[2 * i + 1] += static_cast<float>(src[2 * i + 1]) * r;
      }
    }
    return;
  }
  if (channels == 1) {
    for (int i = 0; i < span; ++i) {
      const float s = static_cast<float>(src[i]);
      dst[2 * i] += s * gl;
      dst[2 * i + 1] += s * gr;
      gl += stepL;
      gr += stepR;
    }
  } else {
    for (int i = 0; i < span; ++i) {
      dst[2 * i] += static_cast<float>(src[2 * i]) * gl;
      dst[2 * i + 1] += static_cast<float>(src[2 * i + 1]) * gr;
      gl += stepL;
      gr += stepR;
    }
  }
}

}  // namespace

void AudioMixer::Render(float* out, int frames, const KindOutputs* kinds) {
  if (!out) {
    // Advancing only: lines still take their turns.
    PassTheTurn();
    for (Voice& v : voices_)
      if (v.playing && !v.waiting) RenderVoice(v, nullptr, frames);
    PassTheTurn();
    duckGain_ = AnyLineSpeaking() ? std::pow(10.f, kMusicDuckDb / 20.f) : 1.f;
    return;
  }
  for (int done = 0; done < frames;) {
    const int piece = std::min(kPiece, frames - done);
    RenderPiece(out + static_cast<std::size_t>(done) * kChannels, piece, kinds, done);
    done += piece;
  }
}

void AudioMixer::SetKindVolume(SoundKind kind, float volume) {
  std::lock_guard lock(mutex_);
  kindVolume_[static_cast<std::size_t>(kind)] =
      std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 1.f;
}

float AudioMixer::KindVolume(SoundKind kind) const {
  std::lock_guard lock(mutex_);
  return kindVolume_[static_cast<std::size_t>(kind)];
}

void AudioMixer::RenderPiece(float* out, int frames, const KindOutputs* kinds, int offset) {
  PassTheTurn();
  const bool speaking = AnyLineSpeaking();
  const std::size_t n = static_cast<std::size_t>(frames) * kChannels;
  // A kind no voice plays in this piece adds nothing: its buffer is neither cleared nor summed.
  std::array<bool, kSoundKinds> sounding{};
  for (Voice& v : voices_) {
    if (!v.playing || v.waiting) continue;
    const auto k = static_cast<std::size_t>(v.kind);
    if (!sounding[k]) std::fill_n(kindBuffers_[k].begin(), n, 0.f);
    sounding[k] = true;
    RenderVoice(v, kindBuffers_[k].data(), frames);
  }

  // Music glides down while a line speaks and back up a moment after the last one.
  if (speaking) duckHoldLeft_ = kDuckHoldSeconds;
  const float release = 1.f - std::exp(-1.f / (kDuckReleaseSeconds * kSampleRate));
  float* music = kindBuffers_[static_cast<std::size_t>(SoundKind::Music)].data();
  const bool withMusic = sounding[static_cast<std::size_t>(SoundKind::Music)];
  if (!speaking && duckHoldLeft_ <= 0.f && duckGain_ + (1.f - duckGain_) * release == duckGain_) {
    // At rest: the glide back up no longer moves the gain (1, or the float just under 1 where
    // it comes to a stop), so every frame of the piece takes that same gain.
    if (withMusic && duckGain_ != 1.f)
      for (std::size_t i = 0; i < n; ++i) music[i] *= duckGain_;
  } else {
    const float ducked = std::pow(10.f, kMusicDuckDb / 20.f);
    const float attack = 1.f - std::exp(-1.f / (kDuckAttackSeconds * kSampleRate));
    float duck = duckGain_;
    for (int i = 0; i < frames; ++i) {
      if (speaking) {
        duck += (ducked - duck) * attack;
      } else if (duckHoldLeft_ > 0.f) {
        duckHoldLeft_ -= 1.f / kSampleRate;
      } else {
        duck += (1.f - duck) * release;
      }
      if (withMusic) {
        music[2 * i] *= duck;
        music[2 * i + 1] *= duck;
      }
    }
    duckGain_ = duck;
  }

  for (std::size_t k = 0; k < kindBuffers_.size(); ++k) {
    float* b = kindBuffers_[k].data();
    // Each kind's volume glides from where the last piece left it to where it is asked to be.
    const float from = kindApplied_[k], to = kindVolume_[k];
    kindApplied_[k] = to;
    if (!sounding[k]) {
      if (kinds && (*kinds)[k])
        std::fill_n((*kinds)[k] + static_cast<std::size_t>(offset) * kChannels, n, 0.f);
      continue;
    }
    if (from != 1.f || to != 1.f) {
      for (int i = 0; i < frames; ++i) {
        const float g = from + (to - from) * static_cast<float>(i + 1) / static_cast<float>(frames);
        b[2 * i] *= g;
        b[2 * i + 1] *= g;
      }
    }
    for (std::size_t i = 0; i < n; ++i) out[i] += b[i];
    if (kinds && (*kinds)[k])
      std::copy(b, b + n, (*kinds)[k] + static_cast<std::size_t>(offset) * kChannels);
  }
}

void AudioMixer::RenderVoice(Voice& v, float* out, int frames) {
  // A streaming voice's frames pass through here on their way from its ring.
  std::int16_t piece[kPiece * kChannels];
  // Gains glide to their targets over this piece so a volume change does not click.
  // The gains carry the 16-bit to float scale, so each sample costs one multiply.
  constexpr float kScale = AudioClip::kPcmStep;
  const float stepL = (v.targetLeft - v.appliedLeft) * kScale / static_cast<float>(frames);
  const float stepR = (v.targetRight - v.appliedRight) * kScale / static_cast<float>(frames);
  float gl = v.appliedLeft * kScale, gr = v.appliedRight * kScale;
  // A streaming voice whose stream is gone or left behind waits where it is for a new one.
  if (out && v.streamed && (!v.stream || v.streamBehind)) return;
  if (!out && v.stream) v.streamBehind = true;
  int done = 0;
  while (done < frames && v.playing) {
    const long left = v.frames - v.position;
    int span = static_cast<int>(std::min<long>(left, frames - done));
    if (out && v.stream) {
      // Only what the stream has decoded plays; when it runs dry (a stalled main thread) the
      // voice waits where it is for the rest of the piece instead of skipping ahead.
      span = static_cast<int>(v.stream->Take(piece, std::min(span, kPiece)));
      MixSpan(piece, v.channels, span, out + static_cast<std::size_t>(done) * kChannels, gl, gr,
              stepL, stepR);
      if (span == 0) break;
    } else if (out && v.data) {
      MixSpan(v.data + v.position * v.channels, v.channels, span,
              out + static_cast<std::size_t>(done) * kChannels, gl, gr, stepL, stepR);
    }
    v.position += span;
    done += span;
    if (v.position >= v.frames) {
      if (v.loop) {
        v.position = 0;
      } else {
        v.playing = false;  // the clip stays referenced until the slot is reused
      }
    }
  }
  v.appliedLeft = v.targetLeft;
  v.appliedRight = v.targetRight;
}

}  // namespace engine
