#!/usr/bin/env bash
# Installs the build into a temporary prefix and plays the installed copy from another working
# folder: a headless battle, a picture of the home screen, and the command line's answers.
# Usage: installed_game_test.sh BUILD_DIR
set -u
build=${1:?build dir}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/zk-install.XXXXXX") || exit 1
trap 'rm -rf "$tmp"' EXIT
fail() { echo "installed game: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log" >&2; fail "cmake --install failed"; }
game=$tmp/prefix/bin/zarmouk
[ -x "$game" ] || fail "no executable at $game"
for f in scenes/home.json world/shaders/city.glsl assets/fonts/vazirmatn-arabic-wght-normal.woff2 assets/gen/world/kit_info.json; do
  [ -f "$tmp/prefix/share/zarmouk/$f" ] || fail "share/zarmouk/$f was not installed"
done
[ -L "$tmp/prefix/share/zarmouk/assets" ] && fail "share/zarmouk/assets is a link into the build tree"

mkdir -p "$tmp/elsewhere" && cd "$tmp/elsewhere" || exit 1
unset ZARMOUK_CONTENT

out=$("$game" --headless --stage=1 --seconds=5 --seed=1 --save=none 2>"$tmp/battle.err") || fail "the headless battle failed: $(tail -3 "$tmp/battle.err")"
case $out in '{"stage":1,'*) ;; *) fail "the headless battle printed no result line: $out" ;; esac
grep -q "no content folder" "$tmp/battle.err" && fail "the headless battle found no content folder"

# The system GL driver leaks at exit and the slow unwinder that its suppressions need deadlocks
# in the driver's threads, so the picture is taken without the leak checker.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 SDL_VIDEODRIVER=offscreen \
  "$game" --screenshot="$tmp/home.png" --scene=home --frames=2 --save=none >/dev/null 2>"$tmp/shot.err" ||
  fail "the picture of the home screen failed: $(tail -3 "$tmp/shot.err")"
[ -s "$tmp/home.png" ] || fail "no picture written"
grep -q "resource_missing\|shader_missing" "$tmp/shot.err" && fail "the installed game misses content: $(grep -m3 'resource_missing\|shader_missing' "$tmp/shot.err")"

"$game" --help | grep -q -- "--screenshot=FILE.png" || fail "--help does not list the options"
"$game" --version | grep -q "^zarmouk [0-9]" || fail "--version printed no version"
"$game" --bogus --headless >/dev/null 2>"$tmp/bogus.err"
[ $? -eq 2 ] || fail "an unknown option did not exit with 2"
[ "$(wc -l <"$tmp/bogus.err")" -eq 1 ] && grep -q -- "--bogus" "$tmp/bogus.err" || fail "an unknown option was not refused in one line: $(cat "$tmp/bogus.err")"
exit 0
