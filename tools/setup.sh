#!/usr/bin/env bash
# Shared set-up for run.sh and test.sh: installs the Debian packages that are missing, then
# configures and builds one build tree. Usage: tools/setup.sh BUILD_DIR BUILD_TYPE [cmake args...]
set -u

PACKAGES=(
  build-essential cmake pkg-config ccache
  libsdl2-dev libepoxy-dev libglm-dev libfreetype-dev libharfbuzz-dev libfribidi-dev
  nlohmann-json3-dev libstb-dev libwebp-dev librsvg2-dev libopenal-dev libsndfile1-dev
  libgtest-dev libbenchmark-dev libgl1-mesa-dri libegl-mesa0
  libtinygltf-dev espeak-ng libespeak-ng-dev clang
)

die() { echo "zarmouk set-up: $*" >&2; exit 1; }

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  command -v apt-get >/dev/null 2>&1 ||
    die "missing packages (${missing[*]}) and no apt-get on this machine: install them by hand"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || die "missing packages (${missing[*]}): run as root or install sudo"
    sudo="sudo"
  fi
  echo "zarmouk set-up: installing ${missing[*]}"
  $sudo apt-get update -qq || die "apt-get update failed (no network?)"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" ||
    die "could not install: ${missing[*]}"
}

build_dir=${1:?build dir}
build_type=${2:?build type}
shift 2

install_missing
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 4)
cmake -S "$top" -B "$build_dir" -DCMAKE_BUILD_TYPE="$build_type" "$@" >"$build_dir.configure.log" 2>&1 || {
  cat "$build_dir.configure.log" >&2
  die "configuring the build failed (log: $build_dir.configure.log)"
}
cmake --build "$build_dir" -j "$jobs" || die "the build failed"
