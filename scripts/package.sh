#!/usr/bin/env bash
# Builds the Debian package the way a distribution builds one: a build folder
# of its own (build-package/, or $BUILD_DIR) configured with the flags
# dpkg-buildflags gives (the hardening ones included), then cpack; the .deb
# lands in that folder's package/.  Installs what is missing first.
#
#   scripts/package.sh [CMAKE ARGUMENT...]
#   e.g. scripts/package.sh -DDOSRT_PACKAGE_MAINTAINER="Your Name <you@example.org>"
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-package}

scripts/setup.sh --package --no-build
export DEB_BUILD_MAINT_OPTIONS=${DEB_BUILD_MAINT_OPTIONS:-hardening=+all}
eval "$(dpkg-buildflags --export=sh)"
# CMake reads no CPPFLAGS: the preprocessor's flags go with the compilers'.
export CFLAGS="$CPPFLAGS $CFLAGS" CXXFLAGS="$CPPFLAGS $CXXFLAGS"
BUILD_DIR=$build scripts/setup.sh --build-only -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF -DDOSRT_BENCH=OFF "$@"
rm -rf "$build/package"
start=$SECONDS
if ! (cd "$build" && cpack -G DEB) >"$build/cpack.log" 2>&1; then
  echo "package: FAILED"
  tail -n 30 "$build/cpack.log"
  exit 1
fi
debs=("$build"/package/*.deb)
echo "package: ${debs[0]} in $((SECONDS - start)) s"
