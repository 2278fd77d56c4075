#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the whole suite, then
# the unit and end-to-end tests again under AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/setup.sh
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 900

BUILD_DIR=build-sanitize scripts/setup.sh -DDOSRT_SANITIZE=ON -DDOSRT_BENCH=OFF -DDOSRT_FUZZ=OFF
ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -L 'unit|e2e' --timeout 900
