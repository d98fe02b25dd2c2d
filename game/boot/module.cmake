target_link_libraries(${PZ_MODULE} ${PZ_SCOPE} engine_analytics engine_backend engine_core
  engine_store engine_tween engine_ui game_app game_constants game_content game_scenes game_worldmap)
