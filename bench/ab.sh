# A/B comparison of whole processes, sourced by the bench scripts.
#
#   ab_compare LABEL ROUNDS RUN_A RUN_B [PREPARE]
#
# RUN_A and RUN_B are the names of shell functions; PREPARE, when given, is
# called before every single run (to remove the previous run's output, say)
# and is not timed.  The two take turns, A first in odd rounds and B first in
# even ones, so that a drift of the machine is billed to both.  Prints one
# line: LABEL, then min/median/max of A's seconds, of B's seconds and of the
# per-round ratio A / B.  The last ratio median is left in AB_MEDIAN.

# ab_now_into VAR: the clock in nanoseconds into VAR.  Bash 5 reads it
# without starting a process (EPOCHREALTIME), so that a run of a few
# milliseconds is not billed for the start of a clock program.
ab_now_into() {
  local -n ab_clock=$1
  if [ -n "${EPOCHREALTIME:-}" ]; then
    ab_clock=${EPOCHREALTIME/[.,]/}000
  else
    ab_clock=$(date +%s%N)
  fi
}

# ab_time FUNC [PREPARE]: the wall time of one call of FUNC, in nanoseconds.
ab_time() {
  local run=$1 prepare=${2:-}
  [ -n "$prepare" ] && "$prepare"
  local start end
  ab_now_into start
  "$run" > /dev/null
  ab_now_into end
  echo $((end - start))
}

# ab_stats: min/median/max of the numbers on standard input, scaled by $1.
ab_stats() {
  sort -g | awk -v scale="$1" -v fmt="$2" '
    { v[NR] = $1 * scale }
    END {
      med = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf fmt "/" fmt "/" fmt, v[1], med, v[NR]
    }'
}

ab_compare() {
  local label=$1 rounds=$2 run_a=$3 run_b=$4 prepare=${5:-}
  local a_times=() b_times=() ratios=() i ta tb
  for ((i = 1; i <= rounds; i++)); do
    if ((i % 2)); then
      ta=$(ab_time "$run_a" "$prepare"); tb=$(ab_time "$run_b" "$prepare")
    else
      tb=$(ab_time "$run_b" "$prepare"); ta=$(ab_time "$run_a" "$prepare")
    fi
    a_times+=("$ta"); b_times+=("$tb")
    ratios+=("$(awk -v a="$ta" -v b="$tb" 'BEGIN { printf "%.6f", a / b }')")
  done
  local sa sb sr
  sa=$(printf '%s\n' "${a_times[@]}" | ab_stats 1e-9 '%.4f')
  sb=$(printf '%s\n' "${b_times[@]}" | ab_stats 1e-9 '%.4f')
  sr=$(printf '%s\n' "${ratios[@]}" | ab_stats 1 '%.2f')
  AB_MEDIAN=$(echo "$sr" | cut -d/ -f2)
  printf '%-34s %s s  vs  %s s   ratio min/median/max %s\n' "$label" "$sa" "$sb" "$sr"
}
