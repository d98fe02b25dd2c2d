# Scene builders wire concrete components together: they link every game module they build from.
target_link_libraries(${PZ_MODULE} ${PZ_SCOPE} engine_anim engine_core engine_audio engine_skeleton
  engine_store engine_ui game_app game_board game_characters game_content game_dragdrop
  game_framework game_menus game_mode0 game_mode1 game_mode2 game_parts game_worldmap nlohmann_json::nlohmann_json)
