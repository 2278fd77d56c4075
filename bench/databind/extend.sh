#!/usr/bin/env bash
# Extending a library by one file: databind a on an existing library, which
# first walks the old entries to their end marker, against tar rf, which
# reads through the archive to its end, on the same files: 1,000 and
# 100,000 files of 1 KiB, and 200 files of 1 MiB, in A/B rounds (bench/ab.sh).
#
#   bench/databind/extend.sh [bin folder] [rounds]
# Needs about 1 GiB in $TMPDIR (or /tmp).
set -euo pipefail
source "$(dirname "$0")/workplace.sh"

# files N BYTES: N files of BYTES bytes in in/, each with bytes of its own.
files() {
  rm -rf in && mkdir in
  python3 - "$1" "$2" <<'PY'
import os, sys
seed = os.urandom(int(sys.argv[2]) - 24)
for i in range(int(sys.argv[1])):
    with open("in/f%06d.dat" % i, "wb") as f:
        f.write(seed + i.to_bytes(24, "little"))
PY
}

extend() { "$databind" a b.dat new.dat; }
tar_append() { tar rf b.tar new.dat; }
fresh_copies() { cp old.dat b.dat; cp old.tar b.tar; }

head -c 1024 /dev/urandom >new.dat
for shape in "1000 1024" "100000 1024" "200 1048576"; do
  set -- $shape
  files "$1" "$2"
  "$databind" a old.dat 'in/*.dat' >/dev/null
  tar cf old.tar in
  ab_compare "databind a / tar rf ($1 x $2 B)" "$rounds" extend tar_append fresh_copies
done
rm -rf in b.dat b.tar old.dat old.tar new.dat
