/*
 * Holds a sound as 16-bit frames that are either given at once or decoded from a reader on first
 * need. FromReader only records how to open the data; Samples decodes it under the mutex,
 * resampling to the mixer's rate where the source differs. Sources already at that rate can also
 * be read piece by piece through OpenStream. DecodeAhead moves the first Samples call of the other
 * clips to background work, so a later caller finds the result ready.
 */
#include "engine/core/audio_clip.h"

#include "engine/core/background_work.h"
#include "engine/core/log.h"

#include <atomic>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

std::atomic<bool> gBackgroundDecoding{false};

// Rounded to the nearest frame; a source at half the mixer's rate gets twice its frames. The rate
// must be above zero, as it divides.
long FramesAtMixerRate(long sourceFrames, int sourceRate) {
  if (sourceRate == AudioClip::kSampleRate) return sourceFrames;
  return std::lround(static_cast<double>(sourceFrames) * AudioClip::kSampleRate / sourceRate);
}

// Reads up to `frames` frames; the rest (a stream shorter than its header said, or broken) stays
// silent. Returns false when the reader reported broken data.
bool ReadAll(PcmReader& reader, std::int16_t* out, long frames, int channels) {
  long done = 0;
  while (done < frames) {
    // A reader may deliver fewer frames than asked, so reading goes on until it returns 0. The
    // rest is silent only because callers pass a buffer already filled with zeros.
    const long got = reader.Read(out + done * channels, frames - done);
    if (got < 0) return false;
    if (got == 0) break;
    done += got;
  }
  return true;
}

// Linear resampling of interleaved 16-bit frames, the source position stepped in 32.32 fixed
// point per output frame.
void Resample(const std::vector<std::int16_t>& in, long inFrames, int channels, int inRate,
              std::vector<std::int16_t>& out, long outFrames) {
  out.assign(static_cast<std::size_t>(outFrames) * channels, 0);
  if (inFrames <= 0) return;
  // At half the mixer's rate the step is 2147483648, or 0.5: output frame 3 sits at 1.5 and takes
  // source frames 1 and 2 with weight 32768 of 65536 each.
  const auto step = static_cast<std::uint64_t>(
      std::llround(static_cast<double>(inRate) / AudioClip::kSampleRate * 4294967296.0));
  std::uint64_t pos = 0;
  const auto last = static_cast<std::size_t>(inFrames - 1);
  for (long f = 0; f < outFrames; ++f, pos += step) {
    auto i = static_cast<std::size_t>(pos >> 32);
    std::int64_t t = static_cast<std::uint32_t>(pos) >> 16;  // 16-bit weight
    // Positions at or past the last source frame repeat it, so nothing is read beyond the input.
    if (i >= last) {
      i = last;
      t = 0;
    }
    const std::size_t j = i < last ? i + 1 : i;
    for (int c = 0; c < channels; ++c) {
      // The difference times the weight can pass 32 bits, hence the 64-bit values. The result lies
      // between a and b, so the cast back loses nothing.
      const std::int64_t a = in[i * channels + c];
      const std::int64_t b = in[j * channels + c];
      out[static_cast<std::size_t>(f) * channels + c] =
          static_cast<std::int16_t>(a + (((b - a) * t) >> 16));
    }
  }
}

#if defined(__SSE2__)
// ToPcm of four samples as four 32-bit integers: the same clamp, scale and rounding half away
// from zero, NaN as 0. Values above 32767 are left for the saturating pack to bring down.
__m128i ToPcm4(const float* in) {
  const __m128 v = _mm_loadu_ps(in);
  const __m128 c = _mm_mul_ps(_mm_min_ps(_mm_max_ps(v, _mm_set1_ps(-1.f)), _mm_set1_ps(1.f)),
                              _mm_set1_ps(32768.f));
  const __m128 up = _mm_cmpge_ps(c, _mm_setzero_ps());
  const __m128 half =
      _mm_or_ps(_mm_and_ps(up, _mm_set1_ps(0.5f)), _mm_andnot_ps(up, _mm_set1_ps(-0.5f)));
  // The conversion cuts towards zero, so the added half rounds 2.5 to 3 and -2.5 to -3.
  const __m128i s = _mm_cvttps_epi32(_mm_add_ps(c, half));
  // With a NaN input the max above yields -1, which would come out as -32768; the mask turns it
  // into 0.
  return _mm_and_si128(s, _mm_castps_si128(_mm_cmpord_ps(v, v)));
}
#endif

}  // namespace

// A null `right` means mono: `out` then takes one sample per frame, otherwise two, left first.
void AudioClip::ToPcmFrames(const float* left, const float* right, std::int16_t* out, long frames) {
  long f = 0;
#if defined(__SSE2__)
  if (right) {
    for (; f + 4 <= frames; f += 4) {
      const __m128i l = ToPcm4(left + f), r = ToPcm4(right + f);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * f),
                       _mm_packs_epi32(_mm_unpacklo_epi32(l, r), _mm_unpackhi_epi32(l, r)));
    }
  } else {
    for (; f + 8 <= frames; f += 8)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + f),
                       _mm_packs_epi32(ToPcm4(left + f), ToPcm4(left + f + 4)));
  }
#endif
  // Takes what the wide loops leave: of 10 frames, the last 2 in stereo and in mono alike.
  for (; f < frames; ++f) {
    if (right) {
      out[2 * f] = ToPcm(left[f]);
      out[2 * f + 1] = ToPcm(right[f]);
    } else {
      out[f] = ToPcm(left[f]);
    }
  }
}

std::shared_ptr<AudioClip> AudioClip::FromPcm(std::vector<std::int16_t> samples, int channels,
                                              std::string name) {
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::move(name);
  clip->channels_ = channels == 1 ? 1 : 2;
  // An incomplete last frame is dropped: 5 stereo samples make 2 frames, and the resize keeps 4
  // samples.
  clip->frames_ = static_cast<long>(samples.size()) / clip->channels_;
  samples.resize(static_cast<std::size_t>(clip->frames_) * clip->channels_);
  clip->samples_ = std::move(samples);
  clip->sourceFrames_ = clip->frames_;
  clip->decoded_ = true;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromReader(ReaderFactory open, long sourceFrames,
                                                 int sourceRate, int channels, std::string name) {
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::move(name);
  clip->channels_ = channels == 1 ? 1 : 2;
  clip->sourceRate_ = sourceRate;
  clip->sourceFrames_ = std::max(0L, sourceFrames);
  clip->frames_ = FramesAtMixerRate(clip->sourceFrames_, sourceRate);
  clip->open_ = std::move(open);
  // A stream is handed out without resampling, so only a source at the mixer's rate qualifies.
  clip->streamed_ = sourceRate == kSampleRate;
  return clip;
}

std::unique_ptr<PcmReader> AudioClip::OpenStream() const {
  return streamed_ && open_ ? open_() : nullptr;
}

// The first caller decodes while others wait on the mutex. The reference stays usable after
// unlocking because a decoded clip is not decoded again.
const std::vector<std::int16_t>& AudioClip::Samples() const {
  std::lock_guard lock(mutex_);
  if (!decoded_) DecodeLocked();
  return samples_;
}

// Shares the mutex with Samples, so a call during a decode waits for it to end.
bool AudioClip::Decoded() const {
  std::lock_guard lock(mutex_);
  return decoded_;
}

// Call with mutex_ held. decoded_ is set first and stays set on failure, so broken data is tried
// and logged once.
void AudioClip::DecodeLocked() const {
  decoded_ = true;
  const std::size_t count = static_cast<std::size_t>(frames_) * channels_;
  std::unique_ptr<PcmReader> reader = open_ ? open_() : nullptr;
  bool ok = reader != nullptr;
  if (ok && sourceRate_ == kSampleRate) {
    samples_.assign(count, 0);
    ok = ReadAll(*reader, samples_.data(), frames_, channels_);
  } else if (ok) {
    std::vector<std::int16_t> source(static_cast<std::size_t>(sourceFrames_) * channels_, 0);
    ok = ReadAll(*reader, source.data(), sourceFrames_, channels_);
    if (ok) Resample(source, sourceFrames_, channels_, sourceRate_, samples_, frames_);
  }
  if (!ok) {
    // Wipes whatever was read before the error and keeps the size at frames_ * channels_, as after
    // a good decode.
    samples_.assign(count, 0);
    Log::Error("Cannot decode sound '" + name_ + "': the data is broken; it plays as silence.");
  }
}

void AudioClip::DecodeAhead(const std::shared_ptr<const AudioClip>& clip) {
  if (!clip || clip->streamed_ || !BackgroundDecoding() || clip->Decoded()) return;
  // Held weakly: a clip nobody holds any more by its turn is skipped.
  RunInBackground([weak = std::weak_ptr<const AudioClip>(clip)] {
    // The locked pointer keeps the clip alive during the decode; if another thread has decoded it
    // meanwhile, Samples simply returns.
    if (auto c = weak.lock()) c->Samples();
  });
}

// Asking for it has no effect where background work is unavailable; clips are then decoded by
// their first Samples call.
void AudioClip::SetBackgroundDecoding(bool on) {
  gBackgroundDecoding = on && BackgroundWorkAvailable();
}

bool AudioClip::BackgroundDecoding() { return gBackgroundDecoding; }

}  // namespace engine
