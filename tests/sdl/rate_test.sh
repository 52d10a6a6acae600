#!/usr/bin/env bash
# rate_test.sh -- the window presents at most 60 frames a second on a display that refreshes
# faster: Xvfb's virtual display presents at about 62.6 Hz. A recording of the idle title
# screen made in T seconds of wall clock (from the program's start to the signal that ends it)
# may hold at most 60 T + 2 presentations (one may be under way as the recording starts, one as
# the signal comes). A busy machine only ever gives fewer, so there is no lower bound: the
# pacing's own rules are tested against a simulated clock (pacing_test.cpp). 20 s: the start-up
# counts as recording time, and a program that presented at the display's 62.6 Hz would only
# pass 60 T + 2 after some 10 s.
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

started=$(date +%s.%N)
"$exe" --record "$work/walk.rec" &
pid=$!
sleep 20
kill -TERM "$pid"
ended=$(date +%s.%N)
wait "$pid" || x11_fail "the program failed"
frames=$(awk '/^frame/ { n += ($2 == "" ? 1 : $2) } END { print n + 0 }' "$work/walk.rec")
seconds=$(awk -v a="$started" -v b="$ended" 'BEGIN { printf "%.2f", b - a }')
most=$(awk -v t="$seconds" 'BEGIN { printf "%d", 60 * t + 2 }')
echo "rate_test: $frames presentations in $seconds s, at most $most allowed"
[ "$frames" -le "$most" ] || x11_fail "$frames presentations in $seconds s, more than 60 a second"
