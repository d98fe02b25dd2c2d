// ClipStream: a clip decoded a little ahead of the voice that plays it.
//
// The main thread decodes into a ring buffer (Fill, once per frame); the audio thread takes frames
// out of it (Take) without locks or allocation. The ring holds the clip's frames over and over
// from the voice's start position: at the clip's end the reader goes back to the start (a voice
// that does not loop stops by itself at its end), and data that cannot be read is written as
// silence, so the frames taken always match the voice's position in the clip.
#pragma once

#include "engine/core/audio_clip.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class ClipStream {
 public:
  /// Frames decoded ahead at most: about 0.7 s, more than the longest frame of a scene load; a
  /// shorter clip's stream holds no more than the clip.
  static constexpr long kBufferFrames = 32768;

  /// Plays from frame `start` of a clip of `frames` frames and `channels` channels.
  ClipStream(std::unique_ptr<PcmReader> reader, int channels, long frames, long start = 0);
  ClipStream(const ClipStream&) = delete;
  ClipStream& operator=(const ClipStream&) = delete;

  /// Main thread: decodes until the buffer is full.
  void Fill();
  /// Audio thread: copies up to `frames` buffered frames to `out`; returns how many it copied.
  long Take(std::int16_t* out, long frames);
  /// Frames decoded and not yet taken.
  long Buffered() const;

 private:
  std::unique_ptr<PcmReader> reader_;  // null or broken: silence
  int channels_;
  long clipFrames_;
  long decodeAt_;    // the clip frame Fill decodes next
  long ringFrames_;  // frames the ring holds
  std::vector<std::int16_t> ring_;
  std::atomic<std::uint64_t> written_{0};  // frames ever written (main thread)
  std::atomic<std::uint64_t> taken_{0};    // frames ever taken (audio thread)
};

}  // namespace engine
