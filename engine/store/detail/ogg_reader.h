// The OGG Vorbis library behind DecodeSound: the desktop build reads with libvorbisfile
// (ogg_reader.cpp), the browser build with its own limited reader (web/decoders/).
#pragma once

#include "engine/core/audio_clip.h"

#include <memory>
#include <string>

namespace engine::detail {

/// A stream's shape as its headers give it.
struct SoundShape {
  int channels = 0;
  long rate = 0;    ///< frames per second
  long frames = 0;  ///< length in frames at `rate`
};

/// Opens the OGG Vorbis stream in `bytes` (kept alive by the reader) at its start and reads its
/// shape; null with `error` set when it is not a single readable stream of known length. The
/// reader gives frames in the stream's channel count, or its first two channels when it has more.
std::unique_ptr<PcmReader> OpenOggVorbis(std::shared_ptr<const std::string> bytes,
                                         SoundShape& shape, std::string& error);

/// The shape OpenOggVorbis reads, and its refusals, without opening a reader: most files are
/// read from their pages, with each different setup header parsed only once in the process.
bool ReadOggVorbisShape(const std::shared_ptr<const std::string>& bytes, SoundShape& shape,
                        std::string& error);

}  // namespace engine::detail
