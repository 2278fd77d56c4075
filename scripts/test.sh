#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the whole suite built
# with g++, then the unit, end-to-end and fuzz smoke tests again, built with
# clang under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}

scripts/setup.sh
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 900

BUILD_DIR=build-sanitize scripts/setup.sh -DDOSRT_SANITIZE=ON -DDOSRT_BENCH=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -L 'unit|e2e|fuzz' --timeout 900
