add_dependencies(${PZ_TEST} puzzlezoo)
target_compile_definitions(${PZ_TEST} PRIVATE PUZZLEZOO_VERSION="${PROJECT_VERSION}")
