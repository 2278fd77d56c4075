#!/usr/bin/env bash
# A rebuild of a sound library of 1,000 objects and 1 GiB in all, against cp
# of the same library twice (into a temporary file and back: the least any
# rebuild through a temporary file must do).  Prints the best of three runs
# of each and their ratio.
#
#   bench/bankman/rebuild_vs_cp.sh [bin folder] [objects] [MiB in all]
set -euo pipefail
bin=$(cd "${1:-build/bin}" && pwd)
objects=${2:-1000}
mib=${3:-1024}
work=$(mktemp -d "${TMPDIR:-/tmp}/bankman-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir tmp
export DOSRT_CODEPAGE=932 TMP="$work/tmp" DOSRT_MACHINE="$work/machine"

# The library: 1,000 objects of equal size, written directly in the format.
python3 - "$objects" "$mib" <<'PY'
import struct, sys
objects, mib = int(sys.argv[1]), int(sys.argv[2])
size = mib * 1024 * 1024 // objects
body = bytes(range(256)) * (size // 256 + 1)
with open("music.lis", "wb") as f:
    f.write(b"Rirer\x01\x00\x20\x1a\nbench\n\x00" + bytes(22))
    for i in range(objects):
        obj = b"VORX3.00 sound object" + b"bench\x00" + b"ID%d\x00" % i
        obj += body[: size - len(obj)]
        f.write(b"\x01" + (b"obj%d.sbj" % i).ljust(13, b"\x00") + struct.pack("<i", len(obj))
                + (b"ID%d" % i).ljust(16, b"\x00") + obj)
    f.write(b"\x00")
with open("new.sbj", "wb") as f:
    f.write(b"VORX3.00 sound objectnew\x00NEW\x00" + body[:4096])
PY
cp music.lis original.lis
echo "library: $(stat -c %s music.lis) bytes, $objects objects"

seconds() { local t0 t1; t0=$(date +%s.%N); "$@" >/dev/null; t1=$(date +%s.%N); echo "$t1 - $t0" | bc -l; }
smaller() { if [ -z "$1" ] || (( $(echo "$2 < $1" | bc -l) )); then echo "$2"; else echo "$1"; fi; }

# Each run starts from the same library with nothing of it waiting to be written.
t_rebuild="" t_cp=""
for _ in 1 2 3; do
  cp original.lis music.lis
  sync
  t_rebuild=$(smaller "$t_rebuild" "$(seconds "$bin/bankman" music -obj0 +new)")
  sync
  t_cp=$(smaller "$t_cp" "$(seconds sh -c 'cp original.lis copy1.lis && cp copy1.lis copy2.lis')")
  rm -f copy1.lis copy2.lis
done
printf 'bankman rebuild: %.3f s\ncp twice:        %.3f s\nratio:           %.2f\n' "$t_rebuild" "$t_cp" "$(echo "$t_rebuild / $t_cp" | bc -l)"
