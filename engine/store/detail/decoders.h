// Decoders behind the resource store: bytes of a file in, engine objects out.
#pragma once

#include "engine/core/audio_clip.h"
#include "engine/core/sprite.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine::detail {

/// The largest picture side accepted, in pixels (a 4096 x 4096 picture takes 64 MB decoded).
inline constexpr int kMaxPictureSide = 4096;

/// A PNG as a texture: its header (size within kMaxPictureSide) and chunk layout are checked now
/// and its pixels are decoded when first used. Null with `error` set when the bytes are not a PNG
/// that can be used. The texture keeps `bytes` to decode them.
std::shared_ptr<Texture> DecodePicture(std::string bytes, const std::string& name,
                                       std::string& error);

/// What a sound file may declare: more is refused before anything is allocated for it.
constexpr int kMaxSoundChannels = 8;
constexpr long kMinSoundRate = 8000;
constexpr long kMaxSoundRate = 192000;
constexpr double kMaxSoundSeconds = 300.0;

/// A sound file (OGG Vorbis or WAV, told apart by content, not by name) as a clip. Its header is
/// read and checked against the limits above now; its samples are decoded by the clip when first
/// needed (AudioClip::Samples) or streamed (AudioClip::OpenStream). Null with `error` set when
/// the bytes are neither format or declare what is not supported. A broken body past a good header
/// decodes as silence from the break on, with one error logged.
std::shared_ptr<AudioClip> DecodeSound(std::string bytes, const std::string& name,
                                       std::string& error);

}  // namespace engine::detail
