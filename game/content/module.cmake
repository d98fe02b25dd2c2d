target_link_libraries(${PZ_MODULE} ${PZ_SCOPE} engine_core engine_store nlohmann_json::nlohmann_json)
