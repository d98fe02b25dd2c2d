# Scene builders wire concrete components together, so they see the whole game.
target_link_libraries(${PZ_MODULE} ${PZ_SCOPE} engine game_app game_framework game_content
  game_dragdrop game_characters game_worldmap game_mode0)
