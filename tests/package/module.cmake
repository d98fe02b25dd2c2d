# The package tests look at the Debian package the way a family gets it: a setup step builds the
# .deb with CPack and unpacks it into a root in the temporary folder, away from the build folder.
string(MD5 pz_build_hash "${CMAKE_BINARY_DIR}")
set(pz_package_root "/tmp/puzzlezoo-package-${pz_build_hash}")
add_dependencies(${PZ_TEST} puzzlezoo)
target_compile_definitions(${PZ_TEST} PRIVATE
  PUZZLEZOO_PACKAGE_ROOT="${pz_package_root}" PUZZLEZOO_VERSION="${PROJECT_VERSION}"
  PUZZLEZOO_SOURCE_DIR="${CMAKE_SOURCE_DIR}" PUZZLEZOO_BUILD_DIR="${CMAKE_BINARY_DIR}"
  PUZZLEZOO_CPACK="${CMAKE_CPACK_COMMAND}")
add_test(NAME package_unpack COMMAND "${CMAKE_COMMAND}" -DCPACK=${CMAKE_CPACK_COMMAND}
  -DBUILD_DIR=${CMAKE_BINARY_DIR} -DROOT=${pz_package_root}
  -P "${CMAKE_CURRENT_LIST_DIR}/unpack.cmake")
add_test(NAME package_remove COMMAND "${CMAKE_COMMAND}" -E rm -rf "${pz_package_root}")
set_tests_properties(package_unpack PROPERTIES FIXTURES_SETUP package)
set_tests_properties(package_remove PROPERTIES FIXTURES_CLEANUP package)
if(PUZZLEZOO_SANITIZE OR PUZZLEZOO_SANITIZE_THREADS)
  target_compile_definitions(${PZ_TEST} PRIVATE PUZZLEZOO_SANITIZED)
endif()
set(PZ_TEST_PROPERTIES FIXTURES_REQUIRED package)
