target_link_libraries(${PZ_MODULE} ${PZ_SCOPE} engine_analytics engine_audio engine_core engine_reactive engine_store engine_ui
  game_app game_content game_dragdrop game_worldmap)
# The about page shows the game's version.
target_compile_definitions(${PZ_MODULE} PRIVATE PUZZLEZOO_VERSION="${PROJECT_VERSION}")
