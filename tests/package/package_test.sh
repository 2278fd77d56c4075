#!/usr/bin/env bash
# package_test.sh BUILD_DIR: builds the Debian package of the build tree and
# checks it against cmake --install --strip into /usr: the same files (dpkg-deb -c
# against install_manifest.txt, where a file installed twice counts once),
# the same bytes, and the library dependencies that dpkg-shlibdeps found.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "package_test: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}

DESTDIR="$work/root" cmake --install "$build" --prefix /usr --strip >/dev/null
sed "s|^$work/root||" "$build/install_manifest.txt" | sort -u >"$work/installed"
[ -s "$work/installed" ] || fail "cmake --install installed nothing"
# Regular files and links of the package, as absolute paths.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' | sort >"$work/packaged"
diff -u --label installed --label packaged "$work/installed" "$work/packaged" ||
  fail "the package's files differ from the installed ones"

dpkg-deb -x "$deb" "$work/unpacked"
diff -r "$work/root" "$work/unpacked" || fail "a packaged file differs from the installed one"

# Nothing installed acts as a configuration: the sample mapping lies among
# the samples only, where the converter never looks.
if grep -v '^/usr/share/dosrt/samples/' "$work/packaged" | grep -q '/tuneconv\.cfg$'; then
  fail "a tuneconv.cfg is installed outside the samples: $(grep '/tuneconv\.cfg$' "$work/packaged" | tr '\n' ' ')"
fi

# Every file an installed manual page names under <prefix> is installed.
for page in "$work"/root/usr/share/man/man*/*.gz; do
  for named in $(zcat "$page" | grep -o '<prefix>/[^ )\\,]*' | sed 's/[.,;]*$//' | sort -u); do
    [ -e "$work/root/usr/${named#<prefix>/}" ] || fail "$(basename "$page") names $named, which is not installed"
  done
done

depends=$(dpkg-deb -f "$deb" Depends)
# The programs carry the C++ runtime (linked statically, for their start-up).
for library in libc6 zlib1g; do
  [[ $depends == *"$library "* || $depends == *"$library," || $depends == *"$library" ]] ||
    fail "Depends lacks $library: $depends"
done
echo "package_test: $(wc -l <"$work/packaged") files, Depends: $depends"
