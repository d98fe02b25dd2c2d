target_link_libraries(${PZ_MODULE} ${PZ_SCOPE} engine_core engine_store game_constants nlohmann_json::nlohmann_json)
