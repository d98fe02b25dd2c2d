# The stores read JSON, decode pictures with the system's stb build and OGG Vorbis with
# libvorbisfile.
pkg_check_modules(PZ_STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(PZ_VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
target_link_libraries(${PZ_MODULE} ${PZ_SCOPE} engine_core third_party_stb nlohmann_json::nlohmann_json
  PkgConfig::PZ_STB PkgConfig::PZ_VORBISFILE)
