#!/usr/bin/env bash
# rate_test.sh -- the window presents at most 60 frames a second on a display that refreshes
# faster: Xvfb's virtual display presents at about 62.6 Hz. Two recordings of the idle title
# screen, 2 s and 6 s long, differ by the frames of 4 s whatever the start-up cost.
#
# Usage: rate_test.sh MAZEWALK
set -uo pipefail

source "$(dirname "$(realpath "$0")")/../support/x11.sh"
x11_name=rate_test

exe=$(realpath "$1")
x11_need_tools Xvfb
work=$(mktemp -d)
cleanup() {
    x11_stop
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
x11_start "$work" 1024x768 24
export SDL_AUDIODRIVER=dummy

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
