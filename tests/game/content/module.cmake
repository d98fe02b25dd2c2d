# The content fixture puts the world map's selection records back after each test.
target_link_libraries(${PZ_TEST} PRIVATE game_worldmap)
