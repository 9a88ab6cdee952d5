#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and the address and undefined-behaviour
# sanitizers, and runs every test (render tests included). Arguments go to ctest.
set -u
top=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$top/build"
"$top/tools/setup.sh" "$top/build/test" Debug -DZK_WERROR=ON -DZK_SANITIZE=ON || exit 1
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$top/build/test" || exit 1
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 4)" "$@" || {
  echo "zarmouk tests: some tests failed" >&2
  exit 1
}
