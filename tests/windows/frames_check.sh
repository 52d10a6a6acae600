#!/usr/bin/env bash
# frames_check.sh -- the scripted walk through the Windows program under Wine, frame for frame
# against the headless runner's stored digests of the same screen size and zoom.
#
# Usage: frames_check.sh MAZEWALK_FRAMES TEMPLATE PICTURE SCRIPT LIST
#   MAZEWALK_FRAMES  the test build mazewalk-frames.exe (the script fed through its message
#                    queue, one digest written per presented frame)
#   TEMPLATE         the Wine template (tests/support/wine/harness.sh)
#   PICTURE, SCRIPT  the default picture and the walk script the stored list was made from
#   LIST             the stored digest list (tests/frames/WxH-zoomZ.txt)
set -euo pipefail
source "$(dirname "$(realpath "$0")")/../support/wine/harness.sh"
harness_name=frames_check

exe=$(realpath "$1") template=$2 picture=$3 script=$4 list=$5
[ -f "$exe" ] || harness_fail "no program at $exe"
[ -s "$list" ] || harness_fail "no digest list $list"

harness_begin "$template"
work=$harness_work
mkdir "$work/run"
cp "$picture" "$work/run/image.mur"
cp "$script" "$work/run/frames.script"
# An 8-bit display, so that the window has its identity palette.
harness_xvfb 8
harness_prefix 8
status=0
(cd "$work/run" && timeout 120 wine "$exe" >"$work/program.log" 2>&1) || status=$?
[ "$status" -eq 0 ] || { harness_program_log; harness_fail "the program exited $status"; }
[ -f "$work/run/frames.txt" ] || harness_fail "the program wrote no frames"

# The window appears under the session's pointer (the screen's centre, wherever the X pointer
# is) and gets a pointer message of its own before any scripted one, which moves the drawn
# pointer of the frames until the script's first move shows (one frame after its batch); the
# headless window has no pointer. So the frames are compared from that one on, and every one
# of them must be equal, and as many.
first=$(awk '$1 == "move" { print n + 1; exit } $1 == "frame" { n += ($2 == "" ? 1 : $2) }' "$script")
[ -n "$first" ] || first=0
tail -n +$((first + 1)) "$list" >"$work/expected.txt"
tail -n +$((first + 1)) "$work/run/frames.txt" >"$work/got.txt"
[ -s "$work/expected.txt" ] || harness_fail "no frames from $first on in $list"
# Each line is "frame digest": the first line that differs names the first changed frame.
if ! diff -q "$work/expected.txt" "$work/got.txt" >/dev/null; then
    bad=$( (diff "$work/expected.txt" "$work/got.txt" || true) |
        sed -n 's/^[<>] \([0-9]*\).*/\1/p' | head -n 1)
    echo "expected: $(grep -m1 "^$bad " "$list" || echo "(no frame $bad)")"
    echo "got:      $(grep -m1 "^$bad " "$work/run/frames.txt" || echo "(no frame $bad)")"
    echo "frames: $(wc -l <"$list") expected, $(wc -l <"$work/run/frames.txt") presented"
    harness_fail "frame $bad differs from $list"
fi
echo "frames_check: frames $first to $(($(wc -l <"$list") - 1)) equal $list"
