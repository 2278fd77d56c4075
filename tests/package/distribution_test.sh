#!/usr/bin/env bash
# distribution_test.sh SOURCE_DIR: builds the Debian package the way
# scripts/package.sh does (the distribution's flags, stripped programs,
# compressed manual pages), lets lintian check it and fails on any error
# (every tag is shown), then, as root, installs it with dpkg into a scratch
# root, runs the README's "After installing" walkthrough on it and removes
# it again, which must leave nothing behind.
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "distribution_test: $*" >&2; exit 1; }

BUILD_DIR=$work/build "$source/scripts/package.sh" >"$work/package.log" 2>&1 ||
  { cat "$work/package.log"; fail "scripts/package.sh failed"; }
debs=("$work"/build/package/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}

lintian_status=0
lintian --info --display-info --fail-on error "$deb" >"$work/lintian.log" 2>&1 || lintian_status=$?
grep -E '^[EWIPX]: ' "$work/lintian.log" || true
[ $lintian_status -eq 0 ] || { cat "$work/lintian.log"; fail "lintian reports errors"; }

if [ "$(id -u)" -ne 0 ]; then
  echo "distribution_test: lintian clean; installing needs root, so the install was not tried"
  exit 0
fi
# A root of its own with an empty package database: the host's own system
# stays as it is, and a package it already has is not disturbed.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
: >"$root/var/lib/dpkg/status"
: >"$root/var/lib/dpkg/available"
dpkg=(dpkg --root="$root" --log=/dev/null --force-depends --force-not-root)
"${dpkg[@]}" -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i failed"; }
for program in drvload drvstat bankman databind tuneconv dosrt; do
  [ -x "$root/usr/bin/$program" ] || fail "the installed package has no usr/bin/$program"
  [ -f "$root/usr/share/bash-completion/completions/$program" ] || fail "no bash completion for $program"
done
for file in share/dosrt/magic share/mime/packages/dosrt.xml; do
  [ -f "$root/usr/$file" ] || fail "the installed package has no usr/$file"
done
bash "$source/tests/package/walkthrough_test.sh" --installed "$root/usr" "$source/README.md" ||
  fail "the walkthrough failed on the installed package"
"${dpkg[@]}" --purge dosrt >>"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg --purge failed"; }
left=$(cd "$root" && find . -mindepth 1 -not -path './var/lib/dpkg' -not -path './var/lib/dpkg/*' \
  -not -path ./var -not -path ./var/lib)
[ -z "$left" ] || fail "removing the package left: $left"
echo "distribution_test: lintian clean, installed, walked through and removed without a trace"
