# The browser build (emcmake cmake ...): the engine and the game compiled to WebAssembly with
# Debian's emscripten. There is no SDL and no threads; the libraries that the desktop build takes
# from the system are compiled in: libogg and libvorbis from Debian's source packages
# (cmake/web_libraries.cmake), stb and the JSON library from their headers (web/third_party.cpp).

# clang 14 needs tail calls for coroutines' symmetric transfer; wasm exceptions are the smallest
# kind. Plain -Os stops inlining here and draws about five times slower, so inlining is asked for;
# the link's optimiser runs at -O2, which draws a software frame at 1920x1080 in about 34 ms
# instead of 51 ms for 9 KB more code.
set(PZ_WEB_FLAGS -mtail-call -fwasm-exceptions)
add_compile_options(${PZ_WEB_FLAGS})
add_compile_definitions(PZ_SINGLE_THREADED)
add_link_options(${PZ_WEB_FLAGS})
if(CMAKE_BUILD_TYPE STREQUAL "Release" OR CMAKE_BUILD_TYPE STREQUAL "MinSizeRel")
  add_compile_options(-Os -finline-functions)
  add_link_options(-O2)
endif()
# Headers the browser's C++ library lacks (<coroutine>, floating-point from_chars).
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/compat")
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/web/compat/from_chars_float.h")

# Debian's header-only libraries, seen through a folder that holds only them (the whole of
# /usr/include would bring the host's C library headers in).
set(PZ_WEB_INCLUDE "${CMAKE_BINARY_DIR}/third_party/include")
file(MAKE_DIRECTORY "${PZ_WEB_INCLUDE}")
foreach(lib nlohmann stb)
  if(NOT EXISTS "/usr/include/${lib}")
    message(FATAL_ERROR "/usr/include/${lib} is missing: run scripts/install-deps.sh")
  endif()
  file(CREATE_LINK "/usr/include/${lib}" "${PZ_WEB_INCLUDE}/${lib}" SYMBOLIC)
endforeach()

add_library(nlohmann_json_headers INTERFACE)
target_include_directories(nlohmann_json_headers SYSTEM INTERFACE "${PZ_WEB_INCLUDE}")
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json_headers)

# stb compiled in: the PNG writer of screenshots (the desktop build links Debian's libstb) and the
# PNG reader that stands in for libpng behind the engine's picture decoder.
add_library(third_party_stb STATIC "${CMAKE_SOURCE_DIR}/web/third_party.cpp"
  "${CMAKE_SOURCE_DIR}/web/decoders/png_pixels_stb.cpp")
target_include_directories(third_party_stb SYSTEM PUBLIC "${PZ_WEB_INCLUDE}/stb")
target_include_directories(third_party_stb PRIVATE "${CMAKE_SOURCE_DIR}")

include(cmake/web_libraries.cmake)

# One thread: the modules that link Threads get nothing extra.
add_library(Threads::Threads INTERFACE IMPORTED)

# Modules ask pkg-config for system libraries: here libpng is stb's reader, vorbisfile the one
# compiled from Debian's sources, and nothing else exists.
set(PZ_WEB_PACKAGE_libpng third_party_stb)
set(PZ_WEB_PACKAGE_vorbisfile web_vorbisfile)
macro(pkg_check_modules prefix)
  set(${prefix}_FOUND FALSE)
  foreach(pz_package ${ARGN})
    if(DEFINED PZ_WEB_PACKAGE_${pz_package})
      set(${prefix}_FOUND TRUE)
      if(NOT TARGET PkgConfig::${prefix})
        add_library(PkgConfig::${prefix} INTERFACE IMPORTED)
        target_link_libraries(PkgConfig::${prefix} INTERFACE ${PZ_WEB_PACKAGE_${pz_package}})
      endif()
    endif()
  endforeach()
endmacro()

# clang spells gcc's local-shadowing warning differently; the desktop build keeps that check.
list(REMOVE_ITEM PZ_WARNINGS -Wshadow=local)
