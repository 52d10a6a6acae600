#!/usr/bin/env bash
# rate_test.sh -- the window presents at most 60 frames a second on a display that refreshes
# faster: Xvfb's virtual display presents at about 62.6 Hz. Two recordings of the idle title
# screen, 2 s and 6 s long, differ by the frames of 4 s whatever the start-up cost.
#
# Usage: rate_test.sh MAZEWALK
set -uo pipefail

exe=$(realpath "$1")
command -v Xvfb >/dev/null || { echo "rate_test: Xvfb is missing (tools/install-deps)" >&2; exit 1; }
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
for display in $(seq 140 160); do
    [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ] && continue
    Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    sleep 1
    kill -0 "$xvfb_pid" 2>/dev/null && break
    xvfb_pid=""
done
[ -n "$xvfb_pid" ] || { echo "rate_test: no Xvfb display could start" >&2; exit 1; }
export DISPLAY=:$display SDL_AUDIODRIVER=dummy

frames_in() { # SECONDS: the presentations of a recording that long
    "$exe" --record "$work/walk.rec" &
    local pid=$!
    sleep "$1"
    kill -TERM "$pid"
    wait "$pid" || { echo "rate_test: the program failed" >&2; exit 1; }
    awk '/^frame/ { n += ($2 == "" ? 1 : $2) } END { print n }' "$work/walk.rec"
}
short=$(frames_in 2)
long=$(frames_in 6)
rate=$(awk -v a="$short" -v b="$long" 'BEGIN { printf "%.1f", (b - a) / 4 }')
echo "rate_test: $rate frames a second"
awk -v r="$rate" 'BEGIN { exit !(r > 20 && r <= 61) }' || {
    echo "rate_test: FAILED: $rate frames a second, wanted at most 60" >&2
    exit 1
}
