/* The stb implementation the game links (PNG writing for screenshots), built as a shared library
 * inside the Flatpak; on Debian the libstb-dev package provides the same library. */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"
