# The content checks load assets/ through the game's content model and the skeleton runtime;
# the figure demo draws them with the software renderer.
target_link_libraries(${PZ_TEST} PRIVATE game_content engine_audio engine_skeleton engine_store engine_ui
  engine_automation)
