#!/usr/bin/env bash
# Start-up of every program against /bin/true: each program's cheapest call,
# ROUNDS times (default 200), interleaved with /bin/true, then the loader of
# one driver end to end (load, init, commit with its flushes).  Prints
# min/median/max of the ratio per row (bench/ab.sh).
#
#   startup_vs_true.sh [BUILD_DIR] [ROUNDS]
#
# The machine image lies in a scratch folder under TMPDIR (else /tmp), so the
# commit's flushes reach that file system; set TMPDIR to a tmpfs to measure
# the default place under XDG_RUNTIME_DIR.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../../build}")
rounds=${2:-200}
bin=$build/bin
source "$here/../ab.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/startup-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
export DOSRT_CODEPAGE=932 DOSRT_MACHINE=$work/machine
cp "$here/../../samples/bankman/piano.sbj" "$here/../../samples/databind/notes.txt" .
cp "$build/samples/tempo.qdr" .
"$bin/bankman" one.lis +piano > /dev/null
"$bin/databind" a one.dat notes.txt > /dev/null
"$bin/dosrt" kernel > /dev/null
cp machine kernel-only.img

true_run() { /bin/true; }
drvload_usage() { "$bin/drvload"; }
drvload_one_driver() { "$bin/drvload" tempo /rate=200; }
put_kernel_only() { cp kernel-only.img machine; }
drvstat_fresh() { DOSRT_MACHINE=$work/none/machine "$bin/drvstat"; }
drvstat_empty() { "$bin/drvstat"; }
bankman_usage() { "$bin/bankman"; }
bankman_list() { "$bin/bankman" one.lis; }
databind_usage() { "$bin/databind"; }
databind_list() { "$bin/databind" l one.dat; }
tuneconv_usage() { "$bin/tuneconv"; }
dosrt_usage() { "$bin/dosrt" 2> /dev/null || true; }

ab_compare "drvload usage" "$rounds" drvload_usage true_run
ab_compare "drvstat, fresh machine" "$rounds" drvstat_fresh true_run
ab_compare "drvstat, empty listing" "$rounds" drvstat_empty true_run
ab_compare "bankman usage" "$rounds" bankman_usage true_run
ab_compare "bankman, one-object listing" "$rounds" bankman_list true_run
ab_compare "databind usage" "$rounds" databind_usage true_run
ab_compare "databind, one-file listing" "$rounds" databind_list true_run
ab_compare "tuneconv usage" "$rounds" tuneconv_usage true_run
ab_compare "dosrt usage" "$rounds" dosrt_usage true_run
ab_compare "drvload one driver, committed" "$rounds" drvload_one_driver true_run put_kernel_only
