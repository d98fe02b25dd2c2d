target_link_libraries(${PZ_MODULE} ${PZ_SCOPE} engine_core engine_reactive engine_ui game_app
  game_dragdrop game_worldmap)
