# The stores read JSON, decode PNG pictures with libpng and OGG Vorbis with libvorbisfile.
pkg_check_modules(PZ_PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(PZ_VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
target_link_libraries(${PZ_MODULE} ${PZ_SCOPE} engine_core nlohmann_json::nlohmann_json
  PkgConfig::PZ_PNG PkgConfig::PZ_VORBISFILE)
