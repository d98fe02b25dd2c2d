# Fuzz targets (make fuzz): every fuzz/<name>_fuzz.cpp is one libFuzzer executable fuzz_<name>.
# The whole build is then compiled by clang with coverage for the fuzzer and the address and
# undefined-behaviour sanitizers, so a fault anywhere in the code a target reaches is found.
function(pz_add_fuzzers root)
  add_custom_target(fuzzers)
  file(GLOB fuzz_files CONFIGURE_DEPENDS "${root}/*_fuzz.cpp")
  foreach(f IN LISTS fuzz_files)
    get_filename_component(stem "${f}" NAME_WE)
    string(REGEX REPLACE "_fuzz$" "" stem "${stem}")
    set(name "fuzz_${stem}")
    add_executable(${name} "${f}")
    target_compile_options(${name} PRIVATE ${PZ_WARNINGS})
    target_compile_definitions(${name} PRIVATE PUZZLEZOO_TEST_DATA_DIR="${PZ_TEST_DATA_DIR}")
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE engine game_content)
    add_dependencies(fuzzers ${name})
  endforeach()
  # The command line is the game executable's own; its parser is built into its target.
  target_sources(fuzz_options PRIVATE "${CMAKE_SOURCE_DIR}/apps/puzzlezoo/options.cpp")
  target_compile_definitions(fuzz_options PRIVATE PUZZLEZOO_VERSION="${PROJECT_VERSION}")
  target_link_libraries(fuzz_options PRIVATE game_scenes)  # --help lists the scenes
  # That brings in the game's modules, which no target fuzzes; clang 14 cannot build their
  # coroutines with the fuzzer's coverage ("Cannot represent a difference across sections"), so
  # they are built with the sanitizers only.
  get_property(targets DIRECTORY "${CMAKE_SOURCE_DIR}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(kind ${t} TYPE)
    if(t MATCHES "^game_" AND NOT t STREQUAL "game_content" AND kind STREQUAL "STATIC_LIBRARY")
      target_compile_options(${t} PRIVATE -fno-sanitize=fuzzer-no-link)
    endif()
  endforeach()
  # The engine's counted wait is such a coroutine too (clang 14 fails on its loop with the
  # coverage); nothing a target reads goes through it.
  set_source_files_properties("${CMAKE_SOURCE_DIR}/engine/core/counted_wait.cpp"
    DIRECTORY "${CMAKE_SOURCE_DIR}" PROPERTIES COMPILE_OPTIONS -fno-sanitize=fuzzer-no-link)
  # The browser's picture decoder, compiled natively: its objects define the PNG reader, so the
  # libpng one in engine_store's archive is never linked into this target.
  target_sources(fuzz_picture_stb PRIVATE "${CMAKE_SOURCE_DIR}/web/decoders/png_pixels_stb.cpp"
    "${CMAKE_SOURCE_DIR}/web/third_party.cpp")
  target_include_directories(fuzz_picture_stb PRIVATE "${CMAKE_SOURCE_DIR}")
  target_link_libraries(fuzz_picture_stb PRIVATE third_party_stb)
endfunction()
