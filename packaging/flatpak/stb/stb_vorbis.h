/* The declarations of stb_vorbis.c, under the header name the game includes. */
#ifndef PUZZLEZOO_STB_VORBIS_H
#define PUZZLEZOO_STB_VORBIS_H
#define STB_VORBIS_HEADER_ONLY
#include "stb_vorbis.c"
#undef STB_VORBIS_HEADER_ONLY
#endif
