target_link_libraries(${PZ_MODULE} ${PZ_SCOPE} engine_skeleton engine_audio engine_tween engine_ui
  engine_reactive engine_store game_content)
