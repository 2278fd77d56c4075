#!/usr/bin/env bash
# without_googletest_test.sh SOURCE_DIR: a plain configure on a machine
# without GoogleTest builds the six programs and says that the tests are off.
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "without_googletest_test: $*" >&2; exit 1; }

cmake -S "$source" -B "$work/build" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DDOSRT_BENCH=OFF \
  >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "configure failed"; }
grep -q "the tests are off (BUILD_TESTING=OFF)" "$work/configure.log" ||
  { cat "$work/configure.log"; fail "configure did not say that the tests are off"; }
cmake --build "$work/build" -j "$(nproc)" --target drvload drvstat bankman databind tuneconv dosrt_tool \
  >"$work/build.log" 2>&1 || { tail -n 40 "$work/build.log"; fail "build failed"; }
for program in drvload drvstat bankman databind tuneconv dosrt; do
  [ -x "$work/build/bin/$program" ] || fail "no $program was built"
done
[ ! -e "$work/build/CTestTestfile.cmake" ] || fail "tests were configured without GoogleTest"
echo "without_googletest_test: the six programs built, the tests off"
