#!/usr/bin/env bash
# Runs one test command with a fresh, private user-data folder that is removed afterwards.
set -u
tmp=$(mktemp -d "${TMPDIR:-/tmp}/zk-test.XXXXXX") || exit 1
trap 'rm -rf "$tmp"' EXIT
export XDG_DATA_HOME="$tmp/data"
export HOME="$tmp/home"
mkdir -p "$XDG_DATA_HOME" "$HOME"
"$@"
