#!/bin/sh
# Runs a command on a private virtual X display, whatever DISPLAY the caller has: on a
# desktop that names the screen its user is looking at, and the windows and pointer
# presses of the tests belong where nobody is looking. Xvfb picks a free display number
# itself (-displayfd), so any number of these can start side by side, which xvfb-run -a
# cannot promise. The command gets the display in DISPLAY and again in
# MOSSGRIVE_DISPLAY_IN_USE, which tells it that DISPLAY is no longer the caller's. The
# screen is large enough for the largest window the tests open (2000 px wide, 1228 px
# high) with room beside it for the pointer.
set -eu

if ! command -v Xvfb >/dev/null 2>&1; then
    echo "Xvfb is missing (apt-get install xvfb)" >&2
    exit 127
fi

fifo_dir=$(mktemp -d)
trap 'rm -rf "$fifo_dir"' EXIT
mkfifo "$fifo_dir/fd"

Xvfb -displayfd 3 -screen 0 2560x1600x24 -nolisten tcp 3>"$fifo_dir/fd" >/dev/null 2>&1 &
xvfb=$!
number=
read -r number <"$fifo_dir/fd" || true
if [ -z "$number" ]; then
    echo "Xvfb did not start" >&2
    exit 1
fi

status=0
DISPLAY=":$number" MOSSGRIVE_DISPLAY_IN_USE=":$number" "$@" || status=$?
kill "$xvfb" 2>/dev/null || true
wait "$xvfb" 2>/dev/null || true
exit $status
