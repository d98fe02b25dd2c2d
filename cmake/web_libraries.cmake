# The sound libraries the desktop build links from the system (libogg, libvorbis with vorbisfile),
# compiled for the browser from Debian's source packages of the same release. The sources are
# fetched and checked once into the build folder (scripts/fetch-debian-sources.sh); deleting
# third_party/debian/versions.txt fetches the release's current versions again. Only the
# libraries' own sources are compiled, with the build's flags.
set(PZ_DEBIAN_PACKAGES libogg libvorbis)
set(PZ_DEBIAN_SOURCES "${CMAKE_BINARY_DIR}/third_party/debian")

set(fetched "")
if(EXISTS "${PZ_DEBIAN_SOURCES}/versions.txt")
  file(STRINGS "${PZ_DEBIAN_SOURCES}/versions.txt" fetched)
  list(TRANSFORM fetched REPLACE " .*" "")
endif()
if(NOT fetched STREQUAL "${PZ_DEBIAN_PACKAGES}")
  execute_process(
    COMMAND "${CMAKE_SOURCE_DIR}/scripts/fetch-debian-sources.sh" "${PZ_DEBIAN_SOURCES}"
            ${PZ_DEBIAN_PACKAGES}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "The Debian sources of ${PZ_DEBIAN_PACKAGES} could not be fetched")
  endif()
endif()

# The libraries' public headers, alone in one folder (their source folders hold much else).
set(ogg "${PZ_DEBIAN_SOURCES}/libogg")
set(vorbis "${PZ_DEBIAN_SOURCES}/libvorbis")
set(PZ_WEB_C_INCLUDE "${CMAKE_BINARY_DIR}/third_party/c_include")
file(COPY "${ogg}/include/ogg/ogg.h" "${ogg}/include/ogg/os_types.h"
     DESTINATION "${PZ_WEB_C_INCLUDE}/ogg")
file(COPY "${vorbis}/include/vorbis/codec.h" "${vorbis}/include/vorbis/vorbisfile.h"
     DESTINATION "${PZ_WEB_C_INCLUDE}/vorbis")
# libogg's integer types, which its configure script finds; WebAssembly has <stdint.h>.
set(INCLUDE_INTTYPES_H 1)
set(INCLUDE_STDINT_H 1)
set(INCLUDE_SYS_TYPES_H 1)
foreach(bits 16 32 64)
  set(SIZE${bits} int${bits}_t)
  set(USIZE${bits} uint${bits}_t)
endforeach()
configure_file("${ogg}/include/ogg/config_types.h.in" "${PZ_WEB_C_INCLUDE}/ogg/config_types.h"
               @ONLY)

# One static library per Debian library; their warnings are their maintainers' business. They are
# optimised with the game at link time, which drops what only the encoder half of libvorbis
# reaches (its psychoacoustic tables, 11 KB of the gzipped code).
function(pz_web_c_library name dir)
  list(TRANSFORM ARGN PREPEND "${dir}/")
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} SYSTEM PUBLIC "${PZ_WEB_C_INCLUDE}")
  target_compile_options(${name} PRIVATE -w -flto)
endfunction()

pz_web_c_library(web_ogg "${ogg}/src" bitwise.c framing.c)
# libvorbis (whose decoder still refers to the encoder's files) and vorbisfile, without the encoder's
# own API (vorbisenc.c).
pz_web_c_library(web_vorbisfile "${vorbis}/lib" mdct.c smallft.c block.c envelope.c window.c
                 lsp.c lpc.c analysis.c synthesis.c psy.c info.c floor1.c floor0.c res0.c
                 mapping0.c registry.c codebook.c sharedbook.c lookup.c bitrate.c vorbisfile.c)
target_include_directories(web_vorbisfile PRIVATE "${vorbis}/lib")
target_link_libraries(web_vorbisfile PUBLIC web_ogg)
