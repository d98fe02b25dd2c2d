target_link_libraries(${PZ_MODULE} ${PZ_SCOPE} engine_core engine_async engine_reactive engine_store
  engine_tween engine_ui game_characters game_constants game_content game_dragdrop game_framework
  game_worldmap)
