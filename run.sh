#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it; arguments go to the game.
#   ./run.sh                      the game in a window
#   ./run.sh --headless --stage=1 --seconds=300 [--seed=N] [--auto=...]
#   ./run.sh --screenshot=FILE.png [--scene=NAME] [--frames=N] [--css=WxH]
set -u
top=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$top/build"
"$top/tools/setup.sh" "$top/build/release" RelWithDebInfo -DZK_TESTS=OFF -DZK_BENCH=OFF >&2 || exit 1
exec "$top/build/release/scenes/zarmouk" "$@"
