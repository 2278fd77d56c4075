#!/usr/bin/env bash
# Installs what is missing, builds, and runs a scripted session of every
# program on the sample data, in a throw-away folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
bin=$PWD/build/bin
samples=$PWD/samples
work=$(mktemp -d "${TMPDIR:-/tmp}/dosrt-demo-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
export DOSRT_MACHINE="$work/machine" PATH="$bin:$PATH"

# Commands in bold on a terminal only, so a log of the demo holds plain text.
bold="" plain=""
if [ -t 1 ]; then bold=$'\033[1m' plain=$'\033[0m'; fi
show() { printf '\n%s$ %s%s\n' "$bold" "$*" "$plain"; "$@" || printf '(exit status %d)\n' "$?"; }

show dosrt boot
show dosrt mem
for part in "$samples"/demo.d/*.sh; do
  [ -e "$part" ] || continue
  # shellcheck source=/dev/null
  . "$part"
done
