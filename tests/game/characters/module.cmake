# The dog demo saves screenshots through the software renderer.
target_link_libraries(${PZ_TEST} PRIVATE engine_automation)
