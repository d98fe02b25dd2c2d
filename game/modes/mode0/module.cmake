target_link_libraries(${PZ_MODULE} ${PZ_SCOPE} engine_core engine_reactive engine_render engine_ui
  game_board game_content game_dragdrop game_framework)
