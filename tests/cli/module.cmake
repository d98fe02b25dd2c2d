add_dependencies(${PZ_TEST} puzzlezoo)
