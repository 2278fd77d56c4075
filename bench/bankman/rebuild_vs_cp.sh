#!/usr/bin/env bash
# A rebuild of a sound library of 1,000 objects and 1 GiB in all, against cp
# of the same library twice (into a temporary file and back: the least any
# rebuild through a temporary file must do), and, when a second bin folder is
# given, against the rebuild of that build.  Prints min/median/max of each and
# of their ratio (bench/ab.sh).
#
#   bench/bankman/rebuild_vs_cp.sh [bin folder] [objects] [MiB in all] [other bin folder] [rounds]
set -euo pipefail
source "$(dirname "$0")/../ab.sh"
bin=$(cd "${1:-build/bin}" && pwd)
objects=${2:-1000}
mib=${3:-1024}
other=${4:+$(cd "$4" && pwd)}
rounds=${5:-5}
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

# Each run starts from the same library with nothing of it waiting to be written.
fresh() { cp original.lis music.lis; rm -f copy1.lis copy2.lis; sync; }
rebuild() { "$bin/bankman" music -obj0 +new; }
rebuild_other() { "$other/bankman" music -obj0 +new; }
cp_twice() { cp original.lis copy1.lis && cp copy1.lis copy2.lis; }

ab_compare "bankman rebuild vs cp twice" "$rounds" rebuild cp_twice fresh
[ -n "$other" ] && ab_compare "bankman rebuild vs $4" "$rounds" rebuild rebuild_other fresh
exit 0
