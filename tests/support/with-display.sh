#!/bin/sh
# Runs a command with a private virtual X display. Xvfb picks a free display
# number itself (-displayfd), so any number of these can start side by side,
# which xvfb-run -a cannot promise. An existing DISPLAY is used as it is, except
# ":none", which the headless tests name. The screen is large enough for the
# largest window the tests open (2000 px wide, 1228 px high).
set -eu

if [ -n "${DISPLAY:-}" ] && [ "$DISPLAY" != ":none" ]; then
    exec "$@"
fi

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
DISPLAY=":$number" "$@" || status=$?
kill "$xvfb" 2>/dev/null || true
wait "$xvfb" 2>/dev/null || true
exit $status
