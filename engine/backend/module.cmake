if(EMSCRIPTEN)
  # The browser build has no SDL: its backend is engine/backend/web, and the window files stay out.
  get_target_property(srcs ${PZ_MODULE} SOURCES)
  list(FILTER srcs EXCLUDE REGEX "/sdl_[^/]*$")
  set_property(TARGET ${PZ_MODULE} PROPERTY SOURCES ${srcs})
  target_link_libraries(${PZ_MODULE} ${PZ_SCOPE} engine_core engine_ui engine_render engine_audio)
else()
  if(NOT TARGET PkgConfig::SDL2)
    message(FATAL_ERROR "SDL2 is missing: run scripts/install-deps.sh (Debian package libsdl2-dev)")
  endif()
  target_link_libraries(${PZ_MODULE} ${PZ_SCOPE} engine_core engine_ui engine_render engine_audio
                        PkgConfig::SDL2 ${CMAKE_DL_LIBS})
endif()
