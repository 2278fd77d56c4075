#!/usr/bin/env bash
# bankman on a sound library of 1,000 objects and 1 GiB in all, in
# interleaved rounds against its peers (bench/ab.sh), each line giving
# min/median/max of both times and of the ratio:
#   - a rebuild (one object deleted, one added) against `cp` of the library
#     into a temporary file and back, then `sync` and `rm` of the temporary
#     file: the least a rebuild that keeps the library safe must do, with the
#     same flush to the disk;
#   - the same rebuild against `ar r` adding a member to an archive of the
#     same objects;
#   - the listing against `ar t` of that archive;
#   - when a second bin folder is given, the rebuild against that build's.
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

# The library and an archive of the same objects, written directly in their
# formats.
python3 - "$objects" "$mib" <<'PY'
import struct, sys
objects, mib = int(sys.argv[1]), int(sys.argv[2])
size = mib * 1024 * 1024 // objects
body = bytes(range(256)) * (size // 256 + 1)
def sound_object(name, ident):
    obj = b"VORX3.00 sound object" + name + b"\x00" + ident + b"\x00"
    return obj + body[: size - len(obj)]
def member(name, data):
    header = (name + b"/").ljust(16) + b"0".ljust(12) + b"0".ljust(6) + b"0".ljust(6) + b"644".ljust(8)
    header += str(len(data)).encode().ljust(10) + b"`\n"
    return header + data + (b"\n" if len(data) % 2 else b"")
with open("music.lis", "wb") as lis, open("music.a", "wb") as ar:
    lis.write(b"Rirer\x01\x00\x20\x1a\nbench\n\x00" + bytes(22))
    ar.write(b"!<arch>\n")
    for i in range(objects):
        obj = sound_object(b"bench", b"ID%d" % i)
        lis.write(b"\x01" + (b"obj%d.sbj" % i).ljust(13, b"\x00") + struct.pack("<i", len(obj))
                  + (b"ID%d" % i).ljust(16, b"\x00") + obj)
        ar.write(member(b"obj%d.sbj" % i, obj))
    lis.write(b"\x00")
with open("new.sbj", "wb") as f:
    f.write(b"VORX3.00 sound objectnew\x00NEW\x00" + body[:4096])
PY
cp music.lis original.lis
cp music.a original.a
echo "library: $(stat -c %s music.lis) bytes, $objects objects"

# Each run starts from the same library and archive, with nothing of them
# waiting to be written.
fresh() {
  cp original.lis music.lis
  cp original.a music.a
  rm -f copy1.lis copy2.lis
  sync
}
rebuild() { "$bin/bankman" music -obj0 +new; }
rebuild_other() { "$other/bankman" music -obj0 +new; }
cp_twice() { cp music.lis copy1.lis && cp copy1.lis copy2.lis && sync && rm copy1.lis; }
ar_add() { ar r music.a new.sbj; }
listing() { "$bin/bankman" music; }
ar_listing() { ar t music.a; }

ab_compare "rebuild vs cp; cp; sync; rm" "$rounds" rebuild cp_twice fresh
ab_compare "rebuild vs ar r" "$rounds" rebuild ar_add fresh
ab_compare "listing vs ar t" "$rounds" listing ar_listing
[ -n "$other" ] && ab_compare "rebuild vs $4" "$rounds" rebuild rebuild_other fresh
exit 0
