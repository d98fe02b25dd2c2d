target_link_libraries(${PZ_MODULE} ${PZ_SCOPE} engine_async engine_core engine_reactive engine_store
  engine_tween engine_ui game_app game_characters game_constants game_content game_framework)
