/*
 * Keeps decoded 16-bit frames in a ring that one thread writes and another reads without a lock.
 * Both sides use two counters that only grow: their difference is the number of buffered frames,
 * and a counter modulo the ring size is its place in the ring. Fill publishes `written_` after the
 * samples are in place, and Take publishes `taken_` after copying them out. These release stores
 * pair with the other side's acquire loads, so neither thread touches frames the other is still
 * using.
 */
#include "engine/audio/clip_stream.h"

#include <algorithm>
#include <cstring>

namespace engine {

// The initialisers build on one another in declaration order. An empty clip still gets a ring of
// one frame, so the modulo in Take never divides by zero.
ClipStream::ClipStream(std::unique_ptr<PcmReader> reader, int channels, long frames, long start)
    : reader_(std::move(reader)),
      channels_(channels == 1 ? 1 : 2),
      clipFrames_(std::max(0L, frames)),
      decodeAt_(std::clamp(start, 0L, clipFrames_)),
      ringFrames_(std::clamp(clipFrames_, 1L, kBufferFrames)),
      ring_(static_cast<std::size_t>(ringFrames_) * channels_) {
  if (reader_ && decodeAt_ > 0 && !reader_->Seek(decodeAt_)) reader_.reset();
}

void ClipStream::Fill() {
  if (clipFrames_ <= 0) return;
  std::uint64_t written = written_.load(std::memory_order_relaxed);
  const std::uint64_t taken = taken_.load(std::memory_order_acquire);
  long room = ringFrames_ - static_cast<long>(written - taken);
  while (room > 0) {
    if (decodeAt_ >= clipFrames_) {
      decodeAt_ = 0;
      if (reader_ && !reader_->Seek(0)) reader_.reset();
    }
    const long at = static_cast<long>(written % static_cast<std::uint64_t>(ringFrames_));
    // A pass stops at the ring's end or the clip's end, whichever comes first. With 32768 ring
    // frames, `at` 32000 and room for 5000, it asks for 768 frames, and later passes continue from
    // index 0.
    const long span = std::min({room, ringFrames_ - at, clipFrames_ - decodeAt_});
    std::int16_t* dst = ring_.data() + static_cast<std::size_t>(at) * channels_;
    long got = reader_ ? reader_->Read(dst, span) : 0;
    if (got < 0) reader_.reset();  // broken data: silence from here on
    if (got <= 0) {
      // Shorter than its header said, or broken: the rest of this pass is silent.
      got = span;
      std::memset(dst, 0, sizeof(std::int16_t) * static_cast<std::size_t>(span) * channels_);
    }
    decodeAt_ += got;
    written += static_cast<std::uint64_t>(got);
    room -= got;
    written_.store(written, std::memory_order_release);
  }
}

long ClipStream::Take(std::int16_t* out, long frames) {
  const std::uint64_t taken = taken_.load(std::memory_order_relaxed);
  const std::uint64_t written = written_.load(std::memory_order_acquire);
  const long n = std::min(frames, static_cast<long>(written - taken));
  long done = 0;
  while (done < n) {
    const long at = static_cast<long>((taken + static_cast<std::uint64_t>(done)) %
                                      static_cast<std::uint64_t>(ringFrames_));
    const long span = std::min(n - done, ringFrames_ - at);
    std::memcpy(out + static_cast<std::size_t>(done) * channels_,
                ring_.data() + static_cast<std::size_t>(at) * channels_,
                sizeof(std::int16_t) * static_cast<std::size_t>(span) * channels_);
    done += span;
  }
  taken_.store(taken + static_cast<std::uint64_t>(n), std::memory_order_release);
  return n;
}

long ClipStream::Buffered() const {
  return static_cast<long>(written_.load(std::memory_order_acquire) -
                           taken_.load(std::memory_order_acquire));
}

}  // namespace engine
