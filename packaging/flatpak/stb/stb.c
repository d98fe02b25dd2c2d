/* The stb implementations the game links, built as one shared library inside the Flatpak (on
 * Debian the libstb-dev package provides the same library). */
#define STB_IMAGE_IMPLEMENTATION
#include "stb_image.h"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"
#include "stb_vorbis.c"
