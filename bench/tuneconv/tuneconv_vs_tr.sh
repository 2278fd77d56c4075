#!/usr/bin/env bash
# Converts a song text of SIZE_MB megabytes with tuneconv and runs
# `tr a-z A-Z` over the same file; prints the best of three runs of each and
# their ratio.  Usage: tuneconv_vs_tr.sh <tuneconv> [SIZE_MB]
set -euo pipefail
tuneconv=$(realpath "$1")
size_mb=${2:-100}
work=$(mktemp -d "${TMPDIR:-/tmp}/tuneconv-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# Ten songs of comments, pass-through lines and channel lines, each ended by
# a song separator, up to the size asked for.
{
  printf '"a song of the benchmark, ABC\n'
  for _ in $(seq 1 200); do
    printf 'T120 L8 O4 V12 N1 CDEF GAB>C, T120 L4 O3 V10 N0 CEGE, T120 L2 O2 V13 CG ; bass\n'
    printf 'cdefgab>c<bagfedc, e g >c< g e, c g c g\n'
    printf '  ; a pass-through line\n\n'
  done
} > block.bgm
song_bytes=$((size_mb * 1024 * 1024 / 10))
cp block.bgm one.bgm
while [ "$(stat -c %s one.bgm)" -lt "$song_bytes" ]; do cat one.bgm one.bgm > twice.bgm; mv twice.bgm one.bgm; done
# Cut to the size, ending on a whole line.
head -c "$song_bytes" one.bgm | sed '$d' > song_one.bgm
printf '*  next song\n' >> song_one.bgm
: > song.bgm
for _ in $(seq 1 10); do cat song_one.bgm >> song.bgm; done
rm -f block.bgm one.bgm song_one.bgm

best() {  # best wall time of three runs of "$@", in seconds
  local best_time=""
  for _ in 1 2 3; do
    rm -f song[0-9]*.mmd upper.txt
    local start end
    start=$(date +%s.%N)
    "$@"
    end=$(date +%s.%N)
    best_time=$(awk -v a="$start" -v b="$end" -v best="$best_time" \
      'BEGIN { t = b - a; if (best == "" || t < best) best = t; printf "%.3f", best }')
  done
  echo "$best_time"
}
run_tuneconv() { DOSRT_CODEPAGE=932 "$tuneconv" song > /dev/null; }
run_tr() { tr a-z A-Z < song.bgm > upper.txt; }

t_conv=$(best run_tuneconv)
t_tr=$(best run_tr)
echo "input: $(stat -c %s song.bgm) bytes"
echo "tuneconv: ${t_conv} s"
echo "tr a-z A-Z: ${t_tr} s"
awk -v a="$t_conv" -v b="$t_tr" 'BEGIN { printf "ratio tuneconv / tr: %.2f\n", a / b }'
