target_link_libraries(${PZ_TEST} PRIVATE game_scenes)
