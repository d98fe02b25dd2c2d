if(NOT TARGET PkgConfig::SDL2)
  message(FATAL_ERROR "SDL2 is missing: run scripts/install-deps.sh (Debian package libsdl2-dev)")
endif()
target_link_libraries(${PZ_MODULE} ${PZ_SCOPE} engine_core engine_ui engine_render engine_audio
                      PkgConfig::SDL2)
