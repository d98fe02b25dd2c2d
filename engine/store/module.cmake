# The stores read JSON, decode PNG pictures with libpng and OGG Vorbis with libvorbisfile (and
# its libvorbis and libogg, which read a clip's shape from its pages). The
# browser build compiles libvorbisfile from Debian's sources (cmake/web_libraries.cmake) and reads
# pictures with stb_image limited to PNG (web/decoders/), which stands in for png_pixels.cpp.
if(EMSCRIPTEN)
  get_target_property(srcs ${PZ_MODULE} SOURCES)
  list(FILTER srcs EXCLUDE REGEX "/detail/png_pixels\\.cpp$")
  set_property(TARGET ${PZ_MODULE} PROPERTY SOURCES ${srcs})
endif()
pkg_check_modules(PZ_PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(PZ_VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile vorbis ogg)
target_link_libraries(${PZ_MODULE} ${PZ_SCOPE} engine_core nlohmann_json::nlohmann_json
  PkgConfig::PZ_PNG PkgConfig::PZ_VORBISFILE)
