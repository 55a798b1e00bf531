#!/bin/sh
# Runs one Ardour Lua script headless against an isolated home, bounded in time.
# The home gets an export preset that renders 32-bit float WAV, since Ardour
# silently falls back to a dithered 16-bit preset for an unknown one.
#
# usage: lua.sh HOME SCRIPT [ARGS...]
set -eu

home=$1
shift

if ! command -v ardour7-lua >/dev/null 2>&1; then
    echo "Ardour 7 is not installed: ardour7-lua is missing (apt-get install ardour)" >&2
    exit 127
fi

here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$home/.config/ardour7/export"
cp "$here/float32.preset" "$home/.config/ardour7/export/"

HOME=$home exec timeout -k 10 120 ardour7-lua "$@"
