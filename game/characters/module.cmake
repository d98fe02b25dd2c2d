target_link_libraries(${PZ_MODULE} ${PZ_SCOPE} engine_core engine_async engine_audio engine_reactive
  engine_skeleton engine_tween engine_ui game_constants game_content)
