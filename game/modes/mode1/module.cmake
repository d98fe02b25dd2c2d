target_link_libraries(${PZ_MODULE} ${PZ_SCOPE} engine_render game_board game_parts)
