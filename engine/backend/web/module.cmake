# The browser backend: WebGL through emscripten's GL library, the page's canvas and Web Audio.
target_link_libraries(${PZ_MODULE} ${PZ_SCOPE} engine_core engine_ui engine_render engine_audio
                      engine_backend)
