# SPDX-License-Identifier: MIT
# The Debian package: cpack -G DEB in the build folder packs what
# cmake --install --strip installs (programs, manual pages, samples, the
# copyright file and changelog) under /usr, with the library dependencies
# dpkg-shlibdeps reads from the programs.  Needs dpkg-dev and file.
# scripts/package.sh builds it the way a distribution does, with the
# flags dpkg-buildflags gives.
set(DOSRT_PACKAGE_MAINTAINER "dosrt developers <maintainers@dosrt.invalid>" CACHE STRING
  "The Maintainer field of the Debian package and the signature of its changelog")
# A build folder configured before the address was a real one keeps it no more.
if(DOSRT_PACKAGE_MAINTAINER STREQUAL "dosrt maintainers <dosrt@localhost>")
  set(DOSRT_PACKAGE_MAINTAINER "dosrt developers <maintainers@dosrt.invalid>" CACHE STRING
    "The Maintainer field of the Debian package and the signature of its changelog" FORCE)
endif()

# What Debian's policy asks of every package: the copyright in its
# machine-readable form and a compressed changelog.
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright DESTINATION share/doc/dosrt)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${PROJECT_BINARY_DIR}/debian/changelog @ONLY)
dosrt_install_gzipped(package_changelog share/doc/dosrt ${PROJECT_BINARY_DIR}/debian/changelog)
# The few lintian notes that are intended, each with its reason.
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/lintian-overrides DESTINATION share/lintian/overrides RENAME dosrt)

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
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${DOSRT_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)
