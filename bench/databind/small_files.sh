#!/usr/bin/env bash
# Many small files: databind a, x and l against tar cf, tar xf and tar tf on
# the same files, 1 KiB each, at 1,000 and at 100,000 files, in A/B rounds
# (bench/ab.sh).  Prints the ratios, the time per file beyond the start-up
# of each command and of tar's at both counts (flat when the cost of a file
# does not grow with their number) and, where strace is installed, the system
# calls each makes per file.
#
#   bench/databind/small_files.sh [bin folder] [rounds at 100,000 files]
# Needs about 1 GiB in $TMPDIR (or /tmp).
set -euo pipefail
source "$(dirname "$0")/workplace.sh"

# files N: N files of 1 KiB in in/, each with bytes of its own.
files() {
  rm -rf in && mkdir in
  python3 - "$1" <<'PY'
import os, sys
seed = os.urandom(1000)
for i in range(int(sys.argv[1])):
    with open("in/f%06d.dat" % i, "wb") as f:
        f.write(seed + i.to_bytes(24, "little"))
PY
}

bundle() { "$databind" a b.dat 'in/*.dat'; }
tar_create() { tar cf b.tar in; }
no_archives() { rm -f b.dat b.tar; }
extract() { "$databind" x b.dat out; }
tar_extract() { tar xf b.tar -C tout; }
empty_outputs() { rm -rf out tout; mkdir out tout; }
list() { "$databind" l b.dat; }
tar_list() { tar tf b.tar; }
empty_list() { "$databind" l empty.dat; }
empty_tar_list() { tar tf empty.tar; }

# median LINE SIDE: the median seconds of side 1 (A) or 2 (B) of an
# ab_compare line.
median() {
  awk -v side="$2" '{ for (i = 1; i <= NF; i++) if ($i == "vs") { split($(side == 1 ? i - 2 : i + 1), t, "/"); print t[2]; exit } }' <<<"$1"
}
# per_file SECONDS START-UP N: microseconds per file beyond the start-up.
per_file() { awk -v s="$1" -v s0="$2" -v n="$3" 'BEGIN { printf "%.1f", (s - s0) * 1e6 / n }'; }

# The start-ups: the listing of an empty library and of an empty archive.
printf 'Db2\x1a\x00' >empty.dat
mkdir none && tar cf empty.tar -C none . && rmdir none
line=$(ab_compare "start-up: databind l / tar tf (empty)" 21 empty_list empty_tar_list)
echo "$line"
startup=$(median "$line" 1) tar_startup=$(median "$line" 2)

declare -A cost
for n in 1000 100000; do
  files "$n"
  r=$rounds
  [ "$n" -le 1000 ] && r=$((rounds * 4 + 1))
  echo "== $n files of 1 KiB, $r rounds"
  for cmd in a x l; do
    case $cmd in
      a) line=$(ab_compare "databind a / tar cf ($n)" "$r" bundle tar_create no_archives) ;;
      x) bundle >/dev/null; tar_create
         line=$(ab_compare "databind x / tar xf ($n)" "$r" extract tar_extract empty_outputs) ;;
      l) line=$(ab_compare "databind l / tar tf ($n)" "$r" list tar_list) ;;
    esac
    echo "$line"
    cost[$cmd,$n]=$(per_file "$(median "$line" 1)" "$startup" "$n")
    cost[tar$cmd,$n]=$(per_file "$(median "$line" 2)" "$tar_startup" "$n")
  done
  if [ "$n" -eq 100000 ] && command -v strace >/dev/null; then
    echo "-- system calls per file ($n files)"
    count() { strace -f -c -o calls.txt "$@" >/dev/null 2>&1; awk -v n="$n" '$NF == "total" { printf "%.1f", $(NF - 2) / n }' calls.txt; }
    no_archives; empty_outputs
    printf '  databind a %s   tar cf %s\n' "$(count "$databind" a b.dat 'in/*.dat')" "$(count tar cf b.tar in)"
    printf '  databind x %s   tar xf %s\n' "$(count "$databind" x b.dat out)" "$(count tar xf b.tar -C tout)"
    printf '  databind l %s   tar tf %s\n' "$(count "$databind" l b.dat)" "$(count tar tf b.tar)"
  fi
done
rm -rf in out tout b.dat b.tar
echo "-- time per file beyond the start-up (median), at 1,000 and at 100,000 files"
for cmd in a x l; do
  printf '  databind %s  %6s us  %6s us     tar %s  %6s us  %6s us\n' "$cmd" "${cost[$cmd,1000]}" \
    "${cost[$cmd,100000]}" "$cmd" "${cost[tar$cmd,1000]}" "${cost[tar$cmd,100000]}"
done
