// Decoders behind the resource store: bytes of a file in, engine objects out.
#pragma once

#include "engine/core/audio_clip.h"
#include "engine/core/sprite.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine::detail {

/// Decodes a picture to RGBA; null with `error` set when the bytes are not a picture.
std::shared_ptr<Texture> DecodePicture(std::string_view bytes, const std::string& name,
                                       std::string& error);

/// Decodes OGG Vorbis or WAV (by content, not by name) to 48 kHz stereo float; null with `error`
/// set when the bytes are neither or use an encoding that is not supported.
std::shared_ptr<AudioClip> DecodeSound(std::string_view bytes, const std::string& name,
                                       std::string& error);

/// Linear resampling of interleaved stereo float frames from `fromRate` to AudioClip::kSampleRate.
std::vector<float> ResampleStereo(const std::vector<float>& stereo, int fromRate);

}  // namespace engine::detail
