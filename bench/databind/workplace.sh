# Sourced by the databind bench scripts: the A/B helper, the databind under
# test ($1, a bin folder, default build/bin), the rounds ($2, default 5) and
# a scratch folder of its own as the current folder, removed at the end.
source "$(dirname "${BASH_SOURCE[0]}")/../ab.sh"
databind=$(cd "${1:-build/bin}" && pwd)/databind
rounds=${2:-5}
work=$(mktemp -d "${TMPDIR:-/tmp}/databind-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
export DOSRT_CODEPAGE=932
