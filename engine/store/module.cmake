# The stores read JSON and decode pictures and sounds with the system's stb build.
pkg_check_modules(PZ_STB REQUIRED IMPORTED_TARGET stb)
target_link_libraries(${PZ_MODULE} ${PZ_SCOPE} engine_core third_party_stb nlohmann_json::nlohmann_json
  PkgConfig::PZ_STB)
