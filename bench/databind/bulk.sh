#!/usr/bin/env bash
# Large files: databind a and x of 1,000 files of 1 GiB in all against tar cf
# and tar xf on the same files, in A/B rounds (bench/ab.sh).  Each run starts
# with nothing of an earlier run waiting to be written (a sync before it,
# not timed).
#
#   bench/databind/bulk.sh [bin folder] [rounds]
# Needs about 5 GiB in $TMPDIR (or /tmp).
set -euo pipefail
source "$(dirname "$0")/workplace.sh"

files=1000
bytes=$(((1 << 30) / files))
mkdir in
head -c "$bytes" /dev/urandom >in/seed
for i in $(seq -w 0 $((files - 1))); do cp in/seed "in/f$i.dat"; done
rm in/seed

bundle() { "$databind" a bench.dat 'in/*.dat'; }
tar_create() { tar cf bench.tar in; }
no_archives() { rm -f bench.dat bench.tar; sync; }
extract() { "$databind" x bench.dat out; }
tar_extract() { tar xf bench.tar -C tout; }
empty_outputs() { rm -rf out tout; mkdir out tout; sync; }

ab_compare "databind a / tar cf (1,000 x 1 MiB)" "$rounds" bundle tar_create no_archives
bundle >/dev/null; tar_create
ab_compare "databind x / tar xf (1,000 x 1 MiB)" "$rounds" extract tar_extract empty_outputs
empty_outputs; extract >/dev/null
cmp in/f000.dat out/f000.dat
cmp "in/f$((files - 1)).dat" "out/f$((files - 1)).dat"
