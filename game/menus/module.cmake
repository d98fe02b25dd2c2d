target_link_libraries(${PZ_MODULE} ${PZ_SCOPE} engine_audio engine_core engine_reactive engine_ui
  game_app game_content game_dragdrop game_worldmap)
