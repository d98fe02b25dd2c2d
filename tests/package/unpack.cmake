# Builds the Debian package of BUILD_DIR with CPACK into ROOT/deb/ and unpacks it (dpkg -x) into
# ROOT/root/, as it would be installed under /.
file(REMOVE_RECURSE "${ROOT}")
file(MAKE_DIRECTORY "${ROOT}/deb")
execute_process(COMMAND "${CPACK}" -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${ROOT}/deb"
  COMMAND_ERROR_IS_FATAL ANY)
file(GLOB debs "${ROOT}/deb/puzzlezoo_*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package in ${ROOT}/deb, found: ${debs}")
endif()
execute_process(COMMAND dpkg -x ${debs} "${ROOT}/root" COMMAND_ERROR_IS_FATAL ANY)
file(COPY_FILE ${debs} "${ROOT}/puzzlezoo.deb")
