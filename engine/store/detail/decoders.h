// Decoders behind the resource store: bytes of a file in, engine objects out.
#pragma once

#include "engine/core/audio_clip.h"
#include "engine/core/sprite.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine::detail {

/// A picture as a texture: a PNG's header and chunk layout are checked now and its pixels are
/// decoded when first used; other formats decode now. Null with `error` set when the bytes are not
/// a readable picture.
std::shared_ptr<Texture> DecodePicture(std::string_view bytes, const std::string& name,
                                       std::string& error);

/// Decodes OGG Vorbis or WAV (by content, not by name) to 48 kHz 16-bit, mono or stereo; null with `error`
/// set when the bytes are neither or use an encoding that is not supported.
std::shared_ptr<AudioClip> DecodeSound(std::string_view bytes, const std::string& name,
                                       std::string& error);

}  // namespace engine::detail
