target_link_libraries(${PZ_MODULE} ${PZ_SCOPE} engine_core engine_audio engine_analytics engine_store
  engine_ui engine_reactive engine_skeleton game_content)
