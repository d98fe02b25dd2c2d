target_link_libraries(${PZ_MODULE} ${PZ_SCOPE} engine_core engine_ui engine_tween engine_store
  engine_reactive game_content game_app game_framework)
