target_link_libraries(${PZ_MODULE} ${PZ_SCOPE} engine_core engine_ui engine_store engine_reactive
  game_framework game_content game_dragdrop game_characters game_board)
