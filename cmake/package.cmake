# SPDX-License-Identifier: MIT
# The Debian package: cpack -G DEB in the build folder packs what
# cmake --install installs (programs, manual pages, samples, the default
# configuration) under /usr, with the library dependencies dpkg-shlibdeps
# reads from the programs.  Needs dpkg-dev and file.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dosrt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "DOS music system tools and the small DOS machine they run in")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "The driver loader (drvload), driver status viewer (drvstat), sound library\n"
  "manager (bankman), file bundler (databind) and song converter (tuneconv) of a\n"
  "memory-resident music system for MS-DOS, as Linux programs, with dosrt: a\n"
  "small DOS machine with an 80186 interpreter that runs the init code of real\n"
  "driver modules. Samples to try them on are in /usr/share/dosrt/samples.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(DOSRT_PACKAGE_MAINTAINER "dosrt maintainers <dosrt@localhost>" CACHE STRING
  "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${DOSRT_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)
