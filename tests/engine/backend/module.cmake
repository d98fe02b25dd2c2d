target_link_libraries(${PZ_TEST} PRIVATE engine_automation)
