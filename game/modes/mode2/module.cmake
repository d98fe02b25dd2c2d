target_link_libraries(${PZ_MODULE} ${PZ_SCOPE} engine_core game_board game_characters game_content game_parts)
