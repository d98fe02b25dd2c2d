target_link_libraries(${PZ_TEST} PRIVATE game_content game_framework)
