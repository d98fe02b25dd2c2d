// The allocator stb's PNG reader uses (web/third_party.cpp): while a picture decodes, no single
// allocation may pass what its declared size can need, so image data that inflates past its rows
// (a bomb) fails at once instead of growing one buffer to gigabytes.
#pragma once

#include <cstddef>

namespace engine::detail {

void* StbAllocate(std::size_t bytes);
void* StbReallocate(void* block, std::size_t bytes);
void StbFree(void* block);

}  // namespace engine::detail
