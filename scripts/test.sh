#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the whole suite built
# with g++, then the unit, end-to-end and fuzz smoke tests again, built with
# clang under AddressSanitizer and UndefinedBehaviorSanitizer.
# One line per stage; a failing test's whole output is shown, and the last
# line is the sum of both passes.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
passed_total=0 failed_total=0 skipped_total=0

# The output of every test that did not pass, from a log of
# ctest --output-on-failure: each block runs from the test's result line to
# the next test's start or the summary.
failed_blocks() {
  awk '
    /^ *Start +[0-9]+: / { show = 0; next }
    /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / { show = !/ (Passed|\*\*\*Skipped) +[0-9.]+ sec$/ }
    /^[0-9]+% tests passed/ { show = 0 }
    /^The following tests (FAILED|did not run):/ { show = 1 }
    /^Errors while running CTest/ { show = 0 }
    show { print }
  ' "$1"
}

# run_tests BUILD_DIR NAME [CTEST ARGUMENT...]: one pass, summed into the totals.
run_tests() {
  local dir=$1 name=$2 log=$1/ctest.log start=$SECONDS status=0
  shift 2
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 900 "$@" >"$log" 2>&1 || status=$?
  local summary total failed skipped
  summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)
  if [ -z "$summary" ]; then
    echo "tests, $name: no test ran (status $status)"
    tail -n 20 "$log"
    failed_total=$((failed_total + 1))
    return
  fi
  failed=$(sed -E 's/.* ([0-9]+) tests? failed.*/\1/' <<<"$summary")
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")
  skipped=$(grep -cE '^[[:space:]]*[0-9]+ - .*\((Skipped|Disabled)\)$' "$log" || true)
  local passed=$((total - failed - skipped))
  if [ "$failed" -gt 0 ] || [ "$status" -ne 0 ]; then
    failed_blocks "$log"
    [ "$failed" -gt 0 ] || failed=1
  fi
  echo "tests, $name: $passed passed, $failed failed, $skipped skipped in $((SECONDS - start)) s (log: $log)"
  passed_total=$((passed_total + passed))
  failed_total=$((failed_total + failed))
  skipped_total=$((skipped_total + skipped))
}

scripts/setup.sh --tests
run_tests build "g++"

BUILD_DIR=build-sanitize scripts/setup.sh --tests --build-only -DDOSRT_SANITIZE=ON -DDOSRT_BENCH=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_tests build-sanitize "clang with sanitizers" -L 'unit|e2e|fuzz'

echo "tests: $passed_total passed, $failed_total failed, $skipped_total skipped"
[ "$failed_total" -eq 0 ]
