#!/usr/bin/env bash
# walkthrough_test.sh BUILD_DIR README: installs the build tree into a scratch
# prefix and runs the commands of the README's "After installing" section
# there, as a new user would paste them (with the scratch prefix for
# /usr/local and a scratch home), then checks what they made.
# walkthrough_test.sh --installed PREFIX README: the same on programs that
# are already installed under PREFIX (an unpacked package's usr/).
set -euo pipefail
installed=""
if [ "$1" = --installed ]; then installed=$2; shift 2; else build=$1; shift; fi
readme=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "walkthrough_test: $*" >&2; exit 1; }

commands=$(awk '
  /^## / { section = ($0 == "## After installing") }
  section && /^```/ { if (block) exit; block = 1; next }
  section && block { print }
' "$readme")
[ -n "$commands" ] || fail "$readme has no command block under \"## After installing\""

prefix=$installed
if [ -z "$prefix" ]; then
  prefix=$work/usr
  cmake --install "$build" --prefix "$prefix" >/dev/null
fi
mkdir -p "$work/home"
(
  cd "$work/home"
  export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" DOSRT_MACHINE="$work/machine"
  export PATH="$prefix/bin:$PATH" DOSRT_CODEPAGE=utf-8
  bash -euo pipefail -c "${commands//\/usr\/local/$prefix}"
) >"$work/out" 2>"$work/err" || { cat "$work/out" "$work/err"; fail "a command failed"; }

expect() { grep -qF -- "$1" "$work/out" || { cat "$work/out"; fail "the output lacks: $1"; }; }
expect "Enabled : [FMSOUND]"
expect "track 0: FMSOUND attr=11 size=32 crc32=25a802f5"
expect "strings.sbj"
expect "The DATABINDED file was installed in EXE file."
expect "Converted  fantas03.mmd!"
# The sample mapping, read from the user's configuration folder.
expect "RAREde_Ch1 = OPN(0);"
expect "bankman/music.lis: sound-library"
expect "3: offset=2073 name=drums.sbj driver_id=RHYTHM16CHANNELS size=348 data_offset=2107"
expect "databind/hello.exe: bound-program"
samples="$work/home/dosrt-samples"
for made in bankman/music.lis databind/songs.dat tuneconv/fantas01.mmd tuneconv/fantas03.mmd; do
  [ -s "$samples/$made" ] || fail "the walkthrough made no $made"
done
echo "walkthrough_test: passed"
