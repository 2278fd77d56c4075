#!/usr/bin/env bash
# Installs the Debian or Ubuntu packages that are missing, then configures and
# builds into build/ (or $BUILD_DIR), one line per stage.
#
#   scripts/setup.sh [--tests] [--package] [--build-only | --no-build] [CMAKE ARGUMENT...]
#
# Without --tests it installs what the programs need and a build directory
# configured here for the first time builds only the programs and samples;
# --tests adds the test, benchmark, sanitizer and packaging tools and builds
# everything; --package adds the packaging tools alone. --build-only skips
# the packages, --no-build the build. Idempotent: a second run
# installs nothing and rebuilds only what changed.
set -euo pipefail
cd "$(dirname "$0")/.."

# The one list of packages. Names that follow each release's default
# compiler, so they exist on Debian 12 and 13 and Ubuntu 22.04 and 24.04.
program_packages=(cmake make g++ nasm zlib1g-dev)
test_packages=(libgtest-dev libbenchmark-dev clang clang-format groff-base shared-mime-info)
# What builds and checks the Debian package (the tests use them too).
package_packages=(dpkg-dev file lintian)
# clang's sanitizer and fuzzer runtime: a package of its own on newer
# releases (tried in this order), part of clang on older ones.
sanitizer_runtime_packages=(libclang-rt-dev "libclang-rt-%s-dev")

tests=0 package=0 install=1 build=1
while [ $# -gt 0 ]; do
  case "$1" in
    --tests) tests=1 package=1 ;;
    --package) package=1 ;;
    --build-only) install=0 ;;
    --no-build) build=0 ;;
    *) break ;;
  esac
  shift
done

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
lists_fresh=0 installed_any=0
refresh_lists() {
  if [ $lists_fresh -eq 0 ]; then
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq </dev/null
    lists_fresh=1
  fi
}
apt_install() {
  refresh_lists
  echo "packages: installing $*"
  installed_any=1
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$@" </dev/null >/dev/null
}

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

# Whether clang links a program with AddressSanitizer, UndefinedBehaviorSanitizer
# and libFuzzer, as the sanitizer build and the fuzz targets do.
sanitizers_link() {
  local probe status=0
  probe=$(mktemp -d)
  printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$probe/p.cpp"
  clang++ -fsanitize=fuzzer,address,undefined -o "$probe/p" "$probe/p.cpp" >/dev/null 2>&1 || status=1
  rm -rf "$probe"
  return $status
}

install_sanitizer_runtime() {
  if sanitizers_link; then return 0; fi
  local major candidate tried=()
  major=$(clang --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -n 1)
  refresh_lists
  for candidate in "${sanitizer_runtime_packages[@]}"; do
    # shellcheck disable=SC2059
    candidate=$(printf "$candidate" "$major")
    tried+=("$candidate")
    if apt-cache show "$candidate" >/dev/null 2>&1; then
      apt_install "$candidate"
      break
    fi
  done
  if sanitizers_link; then return 0; fi
  echo "packages: clang $major cannot link sanitizer and libFuzzer programs, and none of" \
    "${tried[*]} supplies the runtime" >&2
  return 1
}

install_packages() {
  local wanted=("${program_packages[@]}") missing=() p
  if [ $tests -eq 1 ]; then wanted+=("${test_packages[@]}"); fi
  if [ $package -eq 1 ]; then wanted+=("${package_packages[@]}"); fi
  for p in "${wanted[@]}"; do
    if ! installed "$p"; then missing+=("$p"); fi
  done
  if [ ${#missing[@]} -gt 0 ]; then apt_install "${missing[@]}"; fi
  if [ $tests -eq 1 ]; then install_sanitizer_runtime; fi
  if [ $installed_any -eq 0 ]; then echo "packages: all present"; fi
}

# Shows what matters of a failed stage's log: the error lines with some
# context, then its end.
show_failure() {
  local log=$1
  grep -n -B2 -A8 -E 'error|Error|FAILED' "$log" | head -n 150 || true
  echo "--- end of $log:"
  tail -n 20 "$log"
}

# stage NAME LOG COMMAND...: runs COMMAND with its output in LOG, in one line.
stage() {
  local name=$1 log=$2 start=$SECONDS
  shift 2
  if ! "$@" >"$log" 2>&1; then
    echo "$name: FAILED"
    show_failure "$log"
    echo "$name failed; the whole log is $log" >&2
    exit 1
  fi
  echo "$name: done in $((SECONDS - start)) s"
}

if [ $install -eq 1 ]; then install_packages; fi
if [ $build -eq 0 ]; then exit 0; fi

build_dir=${BUILD_DIR:-build}
jobs=${JOBS:-$(nproc)}
mkdir -p "$build_dir"
scope=()
if [ $tests -eq 1 ]; then
  scope=(-DBUILD_TESTING=ON -DDOSRT_BENCH=ON)
elif [ ! -f "$build_dir/CMakeCache.txt" ]; then
  scope=(-DBUILD_TESTING=OFF -DDOSRT_BENCH=OFF)
fi
stage "configure $build_dir/" "$build_dir/configure.log" \
  cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release "${scope[@]}" "$@"
# BUILD_TARGETS, when set, names the targets to build instead of all.
stage "build $build_dir/" "$build_dir/build.log" cmake --build "$build_dir" -j "$jobs" ${BUILD_TARGETS:+--target $BUILD_TARGETS}
if grep -q 'warning:' "$build_dir/build.log"; then
  echo "build $build_dir/: warnings:"
  grep -B2 -A6 'warning:' "$build_dir/build.log" | head -n 80
fi
