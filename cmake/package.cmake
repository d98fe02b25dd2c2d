# `make package`: a Debian package of what cmake/install.cmake installs, under /usr. Its
# dependencies are computed by dpkg-shlibdeps from the shared libraries the game links.
set(PUZZLEZOO_MAINTAINER "The Puzzle Zoo developers <developers@puzzlezoo.org>"
  CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME puzzlezoo)
set(CPACK_PACKAGE_VENDOR "The Puzzle Zoo developers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "drag-and-drop animal puzzles for young children")
set(CPACK_PACKAGE_DESCRIPTION "\
Puzzle Zoo is a puzzle game for children from two to six. The guide dog walks
through the farm and its friends, and the child drags animal cards with a
finger or the mouse onto the animal's silhouette: a right answer brings the
animal to life with its call and its name.

No reading is needed, and the game has no advertising, no purchases and no
network access.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://puzzlezoo.org/")
set(CPACK_PACKAGE_CONTACT "${PUZZLEZOO_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
# The package lands in the build folder: build/puzzlezoo_<version>_<arch>.deb.
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
