// stb's single-file libraries compiled into the browser build from Debian's headers: the PNG reader
// behind web/decoders/ (PNG only, at most the engine's largest picture side) and the PNG writer of
// screenshots.
#include "web/decoders/stb_allocator.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 4096  // engine::detail::kMaxPictureSide
// Bounded while a picture decodes (web/decoders/stb_allocator.h).
#define STBI_MALLOC(bytes) engine::detail::StbAllocate(bytes)
#define STBI_REALLOC(block, bytes) engine::detail::StbReallocate(block, bytes)
#define STBI_FREE(block) engine::detail::StbFree(block)
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop
