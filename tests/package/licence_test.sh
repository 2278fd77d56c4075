#!/usr/bin/env bash
# licence_test.sh SOURCE_DIR: the project's licence is where a user and a
# distribution look for it: LICENSE at the root, an SPDX identifier on the
# first line of every build file, and the CPU vectors with their own notice.
set -uo pipefail
cd "$1" || exit 1
failures=0
fail() { echo "licence_test: $*"; failures=$((failures + 1)); }

grep -q "^MIT License" LICENSE || fail "LICENSE is not the MIT licence"
grep -q "^MIT License" tests/fixtures/cpu-vectors/LICENSE || fail "the CPU vectors lack their own MIT notice"
while IFS= read -r file; do
  [ "$(head -n 1 "$file")" = "# SPDX-License-Identifier: MIT" ] ||
    fail "$file: add '# SPDX-License-Identifier: MIT' as its first line"
done < <(git ls-files 'CMakeLists.txt' '*/CMakeLists.txt' '*.cmake' 2>/dev/null ||
  find . -path './build*' -prune -o \( -name CMakeLists.txt -o -name '*.cmake' \) -print)
[ $failures -eq 0 ] || exit 1
echo "licence_test: passed"
