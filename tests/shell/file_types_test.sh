#!/usr/bin/env bash
# file_types_test.sh BIN_DIR SAMPLES_DIR SOURCE_DIR: makes a file of every
# kind with the programs (sound library and object, bundle library, bound
# program, music data, driver modules, machine image) and checks what
# file(1) says of each with the dosrt magic, alone and before the system's
# own, and that shared-mime-info takes the MIME package and knows each type.
set -uo pipefail
bin=$1 samples=$2 source=$3
magic=$source/data/magic/dosrt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

export PATH="$bin:$PATH" DOSRT_CODEPAGE=932 DOSRT_MACHINE="$work/machine"
cp "$source"/samples/bankman/piano.sbj "$source"/samples/bankman/drums.sbj .
cp "$source"/samples/databind/{lyrics,notes,setlist}.txt "$samples"/hello.exe "$samples"/fantasia.mus .
cp "$samples"/fmsound.qdr "$samples"/tempo.qdr "$samples"/minimal.qdr .
bankman music +piano +drums >/dev/null
databind a songs.dat '*.txt' >/dev/null
cp hello.exe bound.exe
databind e bound.exe songs.dat >/dev/null
dosrt boot >/dev/null
printf 'Db2\x1a\x00' >empty.dat
printf 'Rirer, but no sound library\n' >plain.txt

# file, what `file -b -m MAGIC` says, and the MIME type
expect() {
  local file=$1 description=$2 mime=$3 got
  got=$(file -b -m "$magic" "$file")
  [ "$got" = "$description" ] || fail "$file: '$got', expected '$description'"
  got=$(file -b --mime-type -m "$magic:/usr/share/misc/magic" "$file")
  [ "$got" = "$mime" ] || fail "$file: MIME type $got, expected $mime"
}
expect music.lis "dosrt sound library, version 1.00, first object piano.sbj" application/x-dosrt-sound-library
expect piano.sbj "dosrt sound object, driver ID OPN" application/x-dosrt-sound-object
expect drums.sbj "dosrt sound object, driver ID RHYTHM16CHANNELS" application/x-dosrt-sound-object
expect songs.dat "dosrt bundle library, level 2, first file LYRICS.TXT" application/x-dosrt-bundle
expect empty.dat "dosrt bundle library, level 2, empty" application/x-dosrt-bundle
expect bound.exe "dosrt bound program (bundle library behind a DOS program), program of $(stat -c %s hello.exe) bytes" \
  application/x-dosrt-bound-program
expect fantasia.mus "dosrt music data, format version 2" application/x-dosrt-music
expect fmsound.qdr "dosrt driver module, sound driver FMSOUND, version 1.10" application/x-dosrt-driver
expect tempo.qdr "dosrt driver module, timer driver TEMPO, version 2.00" application/x-dosrt-driver
expect minimal.qdr "dosrt driver module, other driver MINIMAL, version 1.00" application/x-dosrt-driver
expect machine "dosrt machine image, format version 1, 1048576 bytes of memory" application/x-dosrt-machine-image
# What is none of them stays what it is.
expect hello.exe data application/x-dosexec
expect plain.txt "ASCII text" text/plain
# The magic compiles without a complaint.
(cd "$work" && file -C -m "$magic" >compile.log 2>&1) || fail "file -C: $(cat "$work/compile.log")"

mkdir -p mime/packages
cp "$source/data/mime/dosrt.xml" mime/packages/
if XDG_DATA_HOME="$work" XDG_DATA_DIRS="$work" update-mime-database mime >mime.log 2>&1; then
  [ ! -s mime.log ] || fail "update-mime-database: $(cat mime.log)"
  for type in sound-library sound-object bundle bound-program music driver machine-image; do
    grep -qx "application/x-dosrt-$type" mime/types || fail "the MIME database lacks application/x-dosrt-$type"
  done
  for glob in lis sbj mus qdr; do
    grep -q ":\*\.$glob$" mime/globs2 || fail "the MIME database has no glob *.$glob"
  done
  for signature in Rirer 'VORX3.00 sound object' Zelvt DOSRTIMG Db2; do
    grep -qa "$signature" mime/magic || fail "the MIME magic lacks $signature"
  done
else
  fail "update-mime-database refused the package: $(cat mime.log)"
fi

if [ $failures -ne 0 ]; then
  echo "file_types_test: $failures failed"
  exit 1
fi
echo "file_types_test: passed"
