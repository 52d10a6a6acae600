#!/usr/bin/env bash
# end_to_end.sh -- the plain-GDI program under Wine on a 24-bit display, checked against the
# headless runner's title frame and the flat-wall view over memory pages.
#
# Usage: end_to_end.sh CASE MAZEWALK TEMPLATE REFERENCE_TREE FLAT_FRAMES
#   CASE      walk: no picture file anywhere, no command line; ends with the right button
#             picture: a picture file present and named on the command line, which must
#             change nothing; ends by closing the window
#   MAZEWALK  mazewalk.exe; TEMPLATE the Wine template (tests/support/wine/harness.sh)
#   REFERENCE_TREE  the headless configuration's build tree (built when missing)
#   FLAT_FRAMES  flat_reference's frames; the first is the view from the start pose
# Both cases: the window "Nom fenêtre" of class OutputWClass with a 320x200 client area, the
# title screen, a click starts the walk, the pointer steers, the program exits 0.
set -euo pipefail
source "$(dirname "$(realpath "$0")")/../support/wine/harness.sh"

case_name=$1 exe=$(realpath "$2") template=$3 reference_tree=$4 flat=$(realpath "$5")
harness_name="gdi end_to_end $case_name"
W=320 H=200
[ -f "$exe" ] || harness_fail "no program at $exe"
[ -f "$flat" ] || harness_fail "no flat-wall frames at $flat"
harness_begin "$template"
work=$harness_work

# --- the expected pictures --------------------------------------------------------------------
# The title screen of the textured build (the headless runner), with everything that is not
# index 0 in white: the flat-wall build draws in colour 15 where that one uses 255, and its
# cursor is white inside the same black outline.
x11_runner "$reference_tree"
picture=$x11_picture
px=$((W * 5 / 16)) py=$((H * 3 / 10))
cx=$((W / 2)) cy=$((H / 2))
mkdir "$work/reference" "$work/frames"
cp "$picture" "$work/reference/image.mur"
printf 'move %d %d\nframe 300\n' "$px" "$py" >"$work/title.script"
(cd "$work/reference" && "$x11_runner" --script "$work/title.script" --frames "$work/frames") \
    >"$work/runner.log" 2>&1 || { cat "$work/runner.log" >&2; harness_fail "the runner failed"; }
[ -f "$work/frames/frame-000299.pgm" ] || harness_fail "the runner wrote no title frame"
convert "$work/frames/frame-000299.pgm" -threshold 0 "png24:$work/title-expected.png"

# The walk's first view: the start pose over memory pages (indices 0 and 15), the cursor's
# square left out of the comparison.
cursor_box="rectangle $cx,$cy $((cx + 15)),$((cy + 15))"
python3 - "$flat" "$work/start.pgm" "$W" "$H" <<'PY'
import sys
w, h = int(sys.argv[3]), int(sys.argv[4])
page = open(sys.argv[1], "rb").read(w * h)
open(sys.argv[2], "wb").write(b"P5 %d %d 255\n" % (w, h) + page)
PY
convert "$work/start.pgm" -threshold 0 -fill black -draw "$cursor_box" \
    "png24:$work/start-expected.png"

# --- the program ---------------------------------------------------------------------------
harness_xvfb 24
harness_prefix 24
mkdir "$work/run"
args=()
if [ "$case_name" = picture ]; then
    cp "$picture" "$work/run/image.mur"
    args=(image.mur)
elif [ "$case_name" != walk ]; then
    harness_fail "unknown case $case_name"
fi

# Waits (60 s at most) until the client area, with the cursor's square blacked out when $3 is
# set, equals the expected picture $1; the screenshot is $2, the last difference $harness_count.
mask=""
masked_shot() {
    harness_shoot "$1"
    [ -z "$mask" ] || convert "$1" -fill black -draw "$mask" "png24:$1"
}
match() {
    local status=0
    mask=${3:-}
    x11_match "$1" "$2" 60 masked_shot || status=$?
    harness_count=$x11_count mask=""
    return $status
}

harness_launch "$work/run" "$exe" "${args[@]}"
harness_window OutputWClass "Nom fenêtre"
[ "$hw_w x $hw_h" = "$W x $H" ] || harness_fail "client area ${hw_w}x$hw_h, not ${W}x$H"
harness_say "window \"Nom fenêtre\" of class OutputWClass, client ${hw_w}x$hw_h"

harness_move "$px" "$py"
match "$work/title-expected.png" "$work/title.png" ||
    harness_fail "the title screen differs from the expected one in $harness_count pixels"
harness_say "the title screen is the other builds' in colour 15, pixel for pixel"

# A click with the pointer in the middle starts the walk standing still: flat walls, no
# message, whatever the command line and the folder hold.
harness_move "$cx" "$cy"
sleep 0.3
harness_click 1
match "$work/start-expected.png" "$work/start.png" "$cursor_box" ||
    harness_fail "the walk's first view differs from the flat-wall view in $harness_count pixels"
harness_say "the walk starts with the flat-wall view of the start pose, no message"

# Turning right, towards the open cells east and south: some view on the way must differ from
# the start by more than the two cursor squares (facing west shows a wall as the start does,
# so any one moment could look the same).
harness_shoot "$work/before.png"
harness_move $((W / 2 + 120)) "$cy"
harness_changes "$work/before.png" "$work/after.png" $((2 * 16 * 16)) ||
    harness_fail "steering changed only $harness_count pixels"
harness_say "steering changed $harness_count pixels of the view"
harness_move "$cx" "$cy"

# Holding the left button shows the map in place of the view; letting go brings the view back.
sleep 0.3
harness_shoot "$work/view.png"
xdotool mousedown 1
status=0
harness_changes "$work/view.png" "$work/map.png" $((2 * 16 * 16)) || status=$?
xdotool mouseup 1
[ "$status" = 0 ] || harness_fail "holding the left button changed $harness_count pixels"
match "$work/view.png" "$work/back.png" ||
    harness_fail "letting go of the left button left $harness_count pixels of the map"
harness_say "the left button held shows the map, letting go the view"

# The walk ends with the right button; closing the window mid-walk ends it the same way.
if [ "$case_name" = walk ]; then
    how="the right button"
    harness_click 3
else
    how="closing the window mid-walk"
    harness_probe close OutputWClass "Nom fenêtre" >/dev/null || harness_fail "could not close"
fi
harness_ends_with_zero "$how"
