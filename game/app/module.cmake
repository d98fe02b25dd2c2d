target_link_libraries(${PZ_MODULE} ${PZ_SCOPE} engine_core engine_analytics engine_async
  engine_audio engine_reactive engine_skeleton engine_store engine_ui game_constants)
