#!/usr/bin/env bash
# Holds the lines a change touches to the tree's style (.clang-format):
#
#   scripts/format-check.sh [BASE]
#
# checks every C++ line changed since BASE, the working tree included (a new
# file once it is added to git's index); BASE
# is the branch's upstream by default, else HEAD (the uncommitted changes
# alone). Lines nobody touched stay as they are. Prints what clang-format
# would change and fails when there is anything.
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:-$(git rev-parse -q --verify '@{upstream}' 2>/dev/null || echo HEAD)}
out=$(git clang-format --quiet --diff "$base" -- '*.cpp' '*.h' 2>&1) || true
case $out in
  "" | *"no modified files to format"* | *"did not modify any files"*)
    echo "format: the lines changed since $(git rev-parse --short "$base") keep the style"
    ;;
  *)
    echo "format: lines changed since $(git rev-parse --short "$base") differ from .clang-format:"
    echo "$out"
    echo "format: scripts/format-check.sh shows them; git clang-format $base formats them"
    exit 1
    ;;
esac
