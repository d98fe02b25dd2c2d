// A cheap fingerprint of a draw list, so that a backend can skip presenting a frame that shows
// exactly what the previous one showed.
#pragma once

#include "engine/render/draw_list.h"

#include <cstdint>

namespace engine {

/// 64-bit hash of everything that changes the picture: size, clear colour and every quad's
/// texture id, region, corners, tint, material and clip. Equal lists hash equal; textures are
/// taken by id, so a list that shows a different texture with the same pixels hashes differently.
std::uint64_t HashDrawList(const DrawList& list);

/// The same fingerprint of one quad: equal quads draw the same pixels.
std::uint64_t HashQuad(const DrawQuad& quad);

}  // namespace engine
