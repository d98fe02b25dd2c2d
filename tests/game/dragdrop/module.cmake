target_link_libraries(${PZ_TEST} PRIVATE game_dragdrop engine_ui engine_tween engine_automation)
