// Clips made in code: sine tones and silence, for tests, demos and placeholder sounds.
#pragma once

#include "engine/core/audio_clip.h"

#include <string>

namespace engine {

/// A stereo sine tone of `seconds` (rounded to whole frames) at `frequency` Hz and `amplitude`.
AudioClipPtr MakeToneClip(double seconds, float frequency = 440.f, float amplitude = 0.5f,
                          std::string name = "tone");
/// A silent clip of `seconds`.
AudioClipPtr MakeSilentClip(double seconds, std::string name = "silence");

}  // namespace engine
