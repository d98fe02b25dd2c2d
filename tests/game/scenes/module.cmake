# A level played in-process as the executable plays it, with its sound mixed and measured.
target_link_libraries(${PZ_TEST} PRIVATE game_app engine_audio engine_automation engine_backend
  engine_store engine_analytics engine_tween engine_ui)
