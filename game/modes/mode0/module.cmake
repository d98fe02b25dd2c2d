target_link_libraries(${PZ_MODULE} ${PZ_SCOPE} engine_audio engine_core engine_reactive engine_render
  engine_tween engine_ui game_board game_content game_dragdrop game_framework game_worldmap)
