add_dependencies(${PZ_TEST} puzzlezoo)
target_link_libraries(${PZ_TEST} PRIVATE nlohmann_json::nlohmann_json)
