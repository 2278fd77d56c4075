#!/usr/bin/env bash
# Bundling and extracting 1,000 files of 1 GiB in all, against tar on the
# same files.  Run by hand:  bench/databind/run.sh [build folder]
# Needs about 5 GiB in $TMPDIR (or /tmp).  Prints each time (best of three)
# and the ratios databind / tar.
set -euo pipefail
build=${1:-$(dirname "$0")/../../build}
databind=$(cd "$build/bin" && pwd)/databind
work=$(mktemp -d "${TMPDIR:-/tmp}/databind-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
export DOSRT_CODEPAGE=932

files=1000
bytes=$(( (1 << 30) / files ))
mkdir in
head -c "$bytes" /dev/urandom > in/seed
for i in $(seq -w 0 $((files - 1))); do cp in/seed "in/f$i.dat"; done
rm in/seed

# elapsed CMD...: the wall time of one run, in seconds, started on a clean
# page cache state (sync first, so earlier writes are not billed to it).
elapsed() {
  sync
  local start end
  start=$(date +%s.%N)
  "$@" > /dev/null
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}
smaller() { if (( $(echo "$1 < $2" | bc -l) )); then echo "$1"; else echo "$2"; fi; }

bundle() { "$databind" a bench.dat 'in/*.dat'; }
tar_create() { tar cf bench.tar in; }
extract() { "$databind" x bench.dat out; }
tar_extract() { tar xf bench.tar -C tout; }

# Three rounds, the two tools taking turns; the best time of each counts.
a=999999 tc=999999 x=999999 tx=999999
for _ in 1 2 3; do
  rm -f bench.dat bench.tar
  a=$(smaller "$a" "$(elapsed bundle)")
  tc=$(smaller "$tc" "$(elapsed tar_create)")
  rm -rf out tout && mkdir out tout
  x=$(smaller "$x" "$(elapsed extract)")
  tx=$(smaller "$tx" "$(elapsed tar_extract)")
done
cmp in/f000.dat out/f000.dat
cmp "in/f$((files - 1)).dat" "out/f$((files - 1)).dat"

printf 'databind a   %8.3f s    tar cf %8.3f s    ratio %.2f\n' "$a" "$tc" "$(echo "$a / $tc" | bc -l)"
printf 'databind x   %8.3f s    tar xf %8.3f s    ratio %.2f\n' "$x" "$tx" "$(echo "$x / $tx" | bc -l)"
