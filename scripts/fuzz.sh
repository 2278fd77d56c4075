#!/usr/bin/env bash
# Builds the fuzz targets into build-fuzz/ (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, coverage counters in all the code) and runs each
# (or each TARGET named) for SECONDS (default 60), JOBS at a time, from its
# committed seeds.  Prints each target's executions and coverage, and for a
# crash, a hang, a leak or a blown memory limit the reproducer and the command
# that replays it.  Exits 1 when any target failed, 2 for a bad argument.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: scripts/fuzz.sh [SECONDS [TARGET...]]" >&2
  exit 2
}
seconds=${1:-60}
[[ $seconds =~ ^[1-9][0-9]*$ ]] || usage
shift $(($# > 0))
build=${BUILD_DIR:-build-fuzz}
jobs=${JOBS:-$(nproc)}
if [[ ! $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz.sh: JOBS must be a positive number" >&2
  exit 2
fi
export JOBS=$jobs

BUILD_DIR=$build BUILD_TARGETS=fuzz_targets scripts/setup.sh --tests -DDOSRT_SANITIZE=ON -DDOSRT_FUZZ=ON \
  -DDOSRT_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++

mapfile -t targets <"$build/tests/fuzz_targets.txt"
if [ $# -gt 0 ]; then
  chosen=()
  for want in "$@"; do
    found=""
    for line in "${targets[@]}"; do
      [ "${line%%|*}" = "$want" ] && found=$line
    done
    [ -n "$found" ] || { echo "fuzz.sh: no target $want" >&2; usage; }
    chosen+=("$found")
  done
  targets=("${chosen[@]}")
fi
runs="$build/fuzz"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# One run in $runs/NAME/: what it finds in corpus/, its output in log, its
# exit status in status, a reproducer beside them.
run_target() {
  local name=$1 max_len=$2 seeds=$3 args=$4
  local dir="$runs/$name"
  rm -rf "$dir" && mkdir -p "$dir/corpus"
  local status=0
  # shellcheck disable=SC2086  # args holds the target's own flags, split on blanks
  "$build/tests/$name" -max_total_time="$seconds" -max_len="$max_len" -timeout=30 \
    -print_final_stats=1 -artifact_prefix="$dir/" $args "$dir/corpus" "$seeds" \
    </dev/null >"$dir/log" 2>&1 || status=$?
  echo "$status" >"$dir/status"
  echo "  $name finished (status $status)"
}

# The figures of the last status line: "cov: N ft: N corp: N/size".
report_target() {
  local name=$1 dir="$runs/$1"
  local status execs stats cov ft corp
  status=$(cat "$dir/status")
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -n 1)
  stats=$(grep -E '^#[0-9]+' "$dir/log" | tail -n 1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$stats")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$stats")
  corp=$(sed -n 's/.* corp: \([0-9]*\).*/\1/p' <<<"$stats")
  [ -n "$execs" ] || execs=$(sed -n 's/^#\([0-9]*\).*/\1/p' <<<"$stats")
  printf '%-16s %12s %8s %8s %8s  ' "$name" "${execs:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}"
  if [ "$status" -eq 0 ]; then
    echo "ok"
    return 0
  fi
  local artifact
  artifact=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$dir/log" | tail -n 1)
  echo "FAILED (status $status)"
  grep -m 1 -E '^(==[0-9]+==ERROR|SUMMARY):|runtime error:' "$dir/log" | sed 's/^/    /' || true
  if [ -n "$artifact" ]; then
    echo "    reproducer: $artifact"
    echo "    replay:     $build/tests/$name $artifact"
  fi
  echo "    log:        $dir/log"
  return 1
}

echo "fuzzing ${#targets[@]} targets for $seconds s each, $jobs at a time (runs in $runs/)"
running=0
for line in "${targets[@]}"; do
  IFS='|' read -r name max_len seeds args <<<"$line"
  run_target "$name" "$max_len" "$seeds" "$args" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

printf '%-16s %12s %8s %8s %8s  %s\n' target executions cov ft corpus result
failed=0
for line in "${targets[@]}"; do
  report_target "${line%%|*}" || failed=1
done
exit "$failed"
