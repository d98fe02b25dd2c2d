# `make package`: Debian packages of what cmake/install.cmake installs, under /usr, one per install
# component: puzzlezoo (the game for one architecture) and puzzlezoo-data (its content, the same for
# every architecture, so a mirror keeps one copy). The game's dependencies are computed by
# dpkg-shlibdeps from the shared libraries it links.
set(PUZZLEZOO_MAINTAINER "The Puzzle Zoo developers <developers@puzzlezoo.org>"
  CACHE STRING "The Maintainer field of the Debian packages")

set(CPACK_PACKAGE_NAME puzzlezoo)
set(CPACK_PACKAGE_VENDOR "The Puzzle Zoo developers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${PUZZLEZOO_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
# The packages land in the build folder: build/puzzlezoo_<version>_<arch>.deb and
# build/puzzlezoo-data_<version>_all.deb.
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}")

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game data)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME puzzlezoo)
set(CPACK_DEBIAN_GAME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "puzzlezoo-data (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_GAME_DESCRIPTION "\
drag-and-drop animal puzzles for young children
Puzzle Zoo is a puzzle game for children from two to six. A child picks one
of three ways to play, walks the guide dog's world map from the farm to its
friends, picks an animal and plays with a finger or the mouse:
 - find the animal: drag the card that matches the black silhouette;
 - assemble the animal: it falls apart, and each part goes back to its place;
 - colour the animal: each part brings its own colour to its place.
A finished animal comes to life with its call and one of its dances. A dog
and a cat react to every move.
.
No reading is needed, and the game has no advertising, no purchases and no
network access; progress stays on the device.")

set(CPACK_DEBIAN_DATA_PACKAGE_NAME puzzlezoo-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_COMPONENT_DATA_DESCRIPTION "\
drag-and-drop animal puzzles for young children (content)
The pictures, animations, sounds, music and level files of Puzzle Zoo, a puzzle
game for children from two to six. They are the same on every architecture.")

# Reproducible packages: every file and archive in them carries the date of the newest changelog
# entry, unless the environment gives a date of its own (a distribution's build does).
file(STRINGS "${CMAKE_SOURCE_DIR}/packaging/debian/changelog" pz_trailer
  REGEX "^ -- .*>  " LIMIT_COUNT 1)
string(REGEX REPLACE "^ -- .*>  " "" pz_changelog_date "${pz_trailer}")
execute_process(COMMAND date -u -d "${pz_changelog_date}" +%s
  OUTPUT_VARIABLE PZ_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${CMAKE_SOURCE_DIR}/packaging/debian/changelog")
configure_file("${CMAKE_CURRENT_LIST_DIR}/package_date.cmake.in"
  "${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake" @ONLY)
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake")

include(CPack)
