# Where an installed game puts its files (under CMAKE_INSTALL_PREFIX, /usr for the package): the
# executable in PUZZLEZOO_INSTALL_GAMEDIR (games/, as Debian keeps games; /usr/games is on every
# user's PATH); its content in share/puzzlezoo/ (found from the executable as ../share/puzzlezoo);
# the desktop entry, the AppStream metainfo, the icons, the manual page and the licence files.
# Components: "game" (the executable and what the desktop shows of it) and "data" (the content, the
# same on every architecture), one Debian package each (cmake/package.cmake).
include(GNUInstallDirs)

set(PUZZLEZOO_INSTALL_GAMEDIR games CACHE STRING
  "Folder under the install prefix for the executable (one level deep: the game finds its content at ../share/puzzlezoo)")
if(NOT PUZZLEZOO_INSTALL_GAMEDIR MATCHES "^[^/]+$" OR PUZZLEZOO_INSTALL_GAMEDIR MATCHES "^\\.\\.?$")
  message(FATAL_ERROR "PUZZLEZOO_INSTALL_GAMEDIR must be one folder under the prefix (such as games "
    "or bin), not '${PUZZLEZOO_INSTALL_GAMEDIR}': the game finds its content at ../share/puzzlezoo")
endif()

# Installing (and so packaging) builds nothing: `make package` and the package test build the game
# first, and the tests and benchmarks, which are not installed, need not be built for it.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME game)
set(PZ_APP_ID org.puzzlezoo.PuzzleZoo)
set(PZ_PACKAGING "${CMAKE_SOURCE_DIR}/packaging")
set(PZ_DOC_DIR "${CMAKE_INSTALL_DATADIR}/doc/puzzlezoo")

install(TARGETS puzzlezoo RUNTIME DESTINATION "${PUZZLEZOO_INSTALL_GAMEDIR}" COMPONENT game)
# The compilers' version strings (.comment) are of no use in an installed game; Debian's own
# packages drop them as its strip step does.
find_program(PZ_OBJCOPY NAMES objcopy)
if(PZ_OBJCOPY)
  install(CODE "
    execute_process(COMMAND \"${PZ_OBJCOPY}\" --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${PUZZLEZOO_INSTALL_GAMEDIR}/puzzlezoo\"
      COMMAND_ERROR_IS_FATAL ANY)
  " COMPONENT game)
endif()
install(DIRECTORY "${PZ_ASSETS_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/puzzlezoo"
  COMPONENT data PATTERN "ATTRIBUTION.md" EXCLUDE)

# The menu entry starts the executable by its full path, as installed under the prefix the
# install runs with (CPack's /usr included), so no link on the PATH is needed for it.
set(pz_desktop_out "${CMAKE_BINARY_DIR}/${PZ_APP_ID}.desktop")
install(CODE "
  file(READ \"${PZ_PACKAGING}/linux/${PZ_APP_ID}.desktop\" entry)
  string(REGEX REPLACE \"\nExec=puzzlezoo\" \"\nExec=\${CMAKE_INSTALL_PREFIX}/${PUZZLEZOO_INSTALL_GAMEDIR}/puzzlezoo\" entry \"\${entry}\")
  file(WRITE \"${pz_desktop_out}\" \"\${entry}\")
" COMPONENT game)
install(FILES "${pz_desktop_out}" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${PZ_PACKAGING}/linux/${PZ_APP_ID}.metainfo.xml"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
file(GLOB pz_icon_sizes LIST_DIRECTORIES true RELATIVE "${PZ_PACKAGING}/icons"
  "${PZ_PACKAGING}/icons/*x*")
foreach(size IN LISTS pz_icon_sizes)
  install(FILES "${PZ_PACKAGING}/icons/${size}/${PZ_APP_ID}.png"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps")
endforeach()
install(FILES "${PZ_PACKAGING}/icons/${PZ_APP_ID}.svg"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")

# Debian wants the changelog (and the manual page) compressed with maximum compression and no
# timestamp, so that the package is the same from one build to the next.
function(pz_gzip source out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
  execute_process(COMMAND gzip -9nc "${source}" OUTPUT_FILE "${out}" COMMAND_ERROR_IS_FATAL ANY)
endfunction()
pz_gzip("${PZ_PACKAGING}/debian/changelog" "${CMAKE_BINARY_DIR}/changelog.gz")
# Made from the game's --help whenever the game is linked (apps/puzzlezoo/CMakeLists.txt).
install(FILES "${CMAKE_BINARY_DIR}/puzzlezoo.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${PZ_PACKAGING}/debian/copyright" "${CMAKE_BINARY_DIR}/changelog.gz"
  "${PZ_ASSETS_DIR}/ATTRIBUTION.md" "${CMAKE_SOURCE_DIR}/README.md"
  DESTINATION "${PZ_DOC_DIR}")
# Every Debian package carries its own copyright and changelog.
install(FILES "${PZ_PACKAGING}/debian/copyright" "${CMAKE_BINARY_DIR}/changelog.gz"
  "${PZ_ASSETS_DIR}/ATTRIBUTION.md"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/puzzlezoo-data" COMPONENT data)
