#!/usr/bin/env bash
# Converts a song text of SIZE_MB megabytes with tuneconv and runs
# `tr a-z A-Z` over the same file, in interleaved rounds (bench/ab.sh), and
# prints min/median/max of each time and of the ratio tuneconv / tr.
#   tuneconv_vs_tr.sh <tuneconv> [SIZE_MB] [ROUNDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tuneconv=$(realpath "$1")
size_mb=${2:-100}
rounds=${3:-11}
work=$(mktemp -d "${TMPDIR:-/tmp}/tuneconv-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
# shellcheck source=../ab.sh
. "$here/../ab.sh"

# Ten songs of comments, pass-through lines and channel lines, each ended by
# a song separator, up to the size asked for.
{
  printf '"a song of the benchmark, ABC\n'
  for _ in $(seq 1 200); do
    printf 'T120 L8 O4 V12 N1 CDEF GAB>C, T120 L4 O3 V10 N0 CEGE, T120 L2 O2 V13 CG ; bass\n'
    printf 'cdefgab>c<bagfedc, e g >c< g e, c g c g\n'
    printf '  ; a pass-through line\n\n'
  done
} > block.bgm
song_bytes=$((size_mb * 1024 * 1024 / 10))
cp block.bgm one.bgm
while [ "$(stat -c %s one.bgm)" -lt "$song_bytes" ]; do cat one.bgm one.bgm > twice.bgm; mv twice.bgm one.bgm; done
# Cut to the size, ending on a whole line.
head -c "$song_bytes" one.bgm | sed '$d' > song_one.bgm
printf '*  next song\n' >> song_one.bgm
: > song.bgm
for _ in $(seq 1 10); do cat song_one.bgm >> song.bgm; done
rm -f block.bgm one.bgm song_one.bgm
echo "input: $(stat -c %s song.bgm) bytes"

# A configuration in the user's folder, as a user would have one.
mkdir -p config/dosrt
printf '1:FM(0)\n2:FM(1)\n3:SSG(0)\n' > config/dosrt/tuneconv.cfg
export XDG_CONFIG_HOME="$work/config"

# Each run writes new files, as a user's run would: the last run's go first.
remove_outputs() { rm -f song[0-9]*.mmd upper.txt; }
run_tuneconv() { DOSRT_CODEPAGE=932 "$tuneconv" song; }
run_tr() { tr a-z A-Z < song.bgm > upper.txt; }

ab_compare "tuneconv vs tr a-z A-Z" "$rounds" run_tuneconv run_tr remove_outputs
