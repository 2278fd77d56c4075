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

# junit_count FILE ATTRIBUTE: a count from the <testsuite> element of
# ctest's JUnit report (its attributes stand one a line, before any test case).
junit_count() {
  sed -n "/<testcase/q; s/.*[[:space:]]$2=\"\([0-9]*\)\".*/\1/p" "$1" | head -n 1
}

# run_tests BUILD_DIR NAME [CTEST ARGUMENT...]: one pass, summed into the totals.
# The counts come from ctest's JUnit report; the text log shows the failures.
run_tests() {
  local dir=$1 name=$2 log=$1/ctest.log junit start=$SECONDS status=0
  junit=$(cd "$dir" && pwd)/ctest-junit.xml
  shift 2
  rm -f "$junit"
  ctest --test-dir "$dir" --output-on-failure --output-junit "$junit" -j "$jobs" --timeout 900 "$@" \
    >"$log" 2>&1 || status=$?
  local total failed skipped disabled
  total=$( [ -f "$junit" ] && junit_count "$junit" tests || true)
  if [ -z "$total" ] || [ "$total" -eq 0 ]; then
    echo "tests, $name: no test ran (status $status)"
    tail -n 20 "$log"
    failed_total=$((failed_total + 1))
    return
  fi
  failed=$(junit_count "$junit" failures)
  skipped=$(junit_count "$junit" skipped)
  disabled=$(junit_count "$junit" disabled)
  skipped=$((${skipped:-0} + ${disabled:-0}))
  local passed=$((total - ${failed:-0} - skipped))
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
# The lines this checkout changes keep the tree's style (none in a fresh clone).
if git rev-parse --git-dir >/dev/null 2>&1; then
  scripts/format-check.sh || failed_total=$((failed_total + 1))
fi
run_tests build "g++"

BUILD_DIR=build-sanitize scripts/setup.sh --tests --build-only -DDOSRT_SANITIZE=ON -DDOSRT_BENCH=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_tests build-sanitize "clang with sanitizers" -L 'unit|e2e|fuzz'

echo "tests: $passed_total passed, $failed_total failed, $skipped_total skipped"
[ "$failed_total" -eq 0 ]
