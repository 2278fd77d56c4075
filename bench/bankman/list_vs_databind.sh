#!/usr/bin/env bash
# Listing a sound library against listing a bundle library of as many
# entries of the same sizes (bench/ab.sh: min/median/max of both times and
# of the ratio): both walk a list of entries, each header followed by its
# bytes, so bankman's walk should cost about what databind's does.  When a
# second bin folder is given, also bankman's listing against that build's.
#
#   bench/bankman/list_vs_databind.sh [bin folder] [entries] [bytes each] [other bin folder] [rounds]
set -euo pipefail
source "$(dirname "$0")/../ab.sh"
bin=$(cd "${1:-build/bin}" && pwd)
entries=${2:-100000}
size=${3:-100}
other=${4:+$(cd "$4" && pwd)}
rounds=${5:-5}
work=$(mktemp -d "${TMPDIR:-/tmp}/bankman-list-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
export DOSRT_CODEPAGE=932 TMP="$work" DOSRT_MACHINE="$work/machine"

python3 - "$entries" "$size" <<'PY'
import struct, sys
entries, size = int(sys.argv[1]), int(sys.argv[2])
with open("music.lis", "wb") as lis, open("music.dat", "wb") as dat:
    lis.write(b"Rirer\x01\x00\x20\x1a\nbench\n\x00" + bytes(22))
    dat.write(b"Db2\x1a")
    for i in range(entries):
        name = b"o%d.sbj" % i
        obj = b"VORX3.00 sound object\x00ID\x00"
        obj += bytes(max(0, size - len(obj)))
        lis.write(b"\x01" + name.ljust(13, b"\x00") + struct.pack("<i", len(obj)) + b"ID".ljust(16, b"\x00") + obj)
        dat.write(b"\x01\x20" + struct.pack("<HHi", 0, 0x21, len(obj)) + name.ljust(14, b"\x00") + obj)
    lis.write(b"\x00")
    dat.write(b"\x00")
PY
echo "library: $(stat -c %s music.lis) bytes, bundle: $(stat -c %s music.dat) bytes, $entries entries"

listing() { "$bin/bankman" music; }
bundle_listing() { "$bin/databind" l music.dat; }
listing_other() { "$other/bankman" music; }

ab_compare "bankman listing vs databind l" "$rounds" listing bundle_listing
[ -n "$other" ] && ab_compare "bankman listing vs $4" "$rounds" listing listing_other
exit 0
