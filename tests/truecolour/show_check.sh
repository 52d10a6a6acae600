#!/usr/bin/env bash
# show_check.sh -- the true-colour build under Wine on a 24-bit display, against the headless
# runner's frames of the same moments, through a palette of 256 distinct colours.
#
# Usage: show_check.sh CASE MAZEWALK TEMPLATE RUNNER PICTURE [SHOT]
#   CASE     walk: the window, the title screen at zoom 2, a resize to 1000x700 (zoom 3,
#            centred), the title screen and a click there, the walk's first view, the right
#            button; keys: Alt+Enter there and back, Escape; sent: a close sent from outside
#   MAZEWALK mazewalk.exe; TEMPLATE the Wine template (tests/support/wine/harness.sh)
#   RUNNER   the headless runner (320x200); PICTURE its default picture
#   SHOT     optional (walk): where to save the walk's first view at 1000x700 (PNG)
# With MAZEWALK_SCREENSHOT_DIR set (tools/screenshots), the walk runs with the default picture
# as it is, and its first view at 1000x700, once it matches, is kept there as
# windows-truecolour.png.
set -euo pipefail
source "$(dirname "$(realpath "$0")")/../support/wine/harness.sh"

case_name=$1 exe=$(realpath "$2") template=$3 runner=$(realpath "$4") picture=$(realpath "$5")
shot_out=${6:-}
docs=${MAZEWALK_SCREENSHOT_DIR:-}
[ -z "$docs" ] || shot_out=$docs/windows-truecolour.png
harness_name="truecolour $case_name"
[ -f "$exe" ] || harness_fail "no program at $exe"
[ -x "$runner" ] || harness_fail "no headless runner at $runner"
W=320 H=200

harness_begin "$template"
work=$harness_work

# --- the picture: the default one with all 256 palette entries made distinct, more than an
# 8-bit display under Wine can show (it keeps 20 entries for itself); for the screenshot, the
# default one as it is ---------------------------------------------------------------------
mkdir "$work/run"
[ -z "$docs" ] || cp "$picture" "$work/run/image.mur"
[ -n "$docs" ] || python3 - "$picture" "$work/run/image.mur" <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
for i in range(256):  # big-endian W and H, then the palette; the low nibbles number the entry
    data[4 + 3 * i] = (data[4 + 3 * i] & 0xF0) | (i >> 4)
    data[5 + 3 * i] = (data[5 + 3 * i] & 0xF0) | (i & 15)
assert len({bytes(data[i:i + 3]) for i in range(4, 772, 3)}) == 256
open(sys.argv[2], "wb").write(data)
PY

# The same moments in both programs (x11_reference): the title screen with the pointer on
# virtual pixel (px, py), and the walk's first view after a left click with the pointer in the
# middle.
px=$((W * 5 / 16)) py=$((H * 3 / 10))
cx=$((W / 2)) cy=$((H / 2))
reference() {
    x11_runner=$runner
    x11_reference "$work" "$work/run" "$W" "$H"
    title_reference=$x11_title start_reference=$x11_start_view
    [ -z "$docs" ] || return 0
    # The walk's first view must show colours of entries beyond the 236 an 8-bit display
    # under Wine gives exactly (each palette entry is a colour of its own).
    python3 - "$work/run/image.mur" "$start_reference" <<'PY' ||
import subprocess, sys
palette = open(sys.argv[1], "rb").read()[4:772]
entry = {palette[3 * i:3 * i + 3]: i for i in range(256)}
raw = subprocess.run(["convert", sys.argv[2], "rgb:-"], capture_output=True, check=True).stdout
high = {entry.get(raw[i:i + 3], -1) for i in range(0, len(raw), 3)} - set(range(-1, 236))
sys.exit(0 if high else 1)
PY
        harness_fail "the walk's first view shows no entry beyond the first 236"
}

harness_xvfb 24
harness_prefix 24

# The page's zoom and corner in the client area, as the window shows it now.
zoom=2 ox=0 oy=0
# Pointer to the middle of virtual pixel (x, y).
point() { harness_move $((ox + $1 * zoom + zoom / 2)) $((oy + $2 * zoom + zoom / 2)); }

# Waits (60 s at most) until the client area shows the runner's frame $1, each virtual pixel a
# zoom x zoom block at (ox, oy) on black, screenshots into $2; leaves the last difference in
# $harness_count.
match() {
    convert "$1" -sample $((zoom * 100))% -background black \
        -extent "${hw_w}x${hw_h}-$ox-$oy" "png24:$work/expected.png"
    harness_match "$work/expected.png" "$2"
}

# The client area is "W x H" (waited for, 60 s at most: the window changes size a moment after
# the key).
client_is() {
    harness_window MazeWalkWClass "Maze Walk" 5
    [ "$hw_w x $hw_h" = "$1" ]
}

start() {
    harness_launch "$work/run" "$exe"
    harness_window MazeWalkWClass "Maze Walk"
    [ "$hw_w x $hw_h" = "640 x 400" ] || harness_fail "client area ${hw_w}x$hw_h, not 640x400"
    harness_wait_active
}

case $case_name in
walk)
    reference
    start
    harness_say "window \"Maze Walk\" of class MazeWalkWClass, client ${hw_w}x$hw_h, no box"
    point "$px" "$py"
    match "$title_reference" "$work/title.png" ||
        harness_fail "the title screen differs from the headless frame in $harness_count pixels"
    harness_say "the title screen matches the headless frame pixel for pixel (256 colours)"

    size=$(harness_probe size MazeWalkWClass "Maze Walk" 1000 700) ||
        harness_fail "could not resize the window"
    [ "$size" = "size 1000 700" ] || harness_fail "the resize gave ${size#size }"
    harness_window MazeWalkWClass "Maze Walk"
    zoom=3 ox=$(((1000 - 3 * W) / 2)) oy=$(((700 - 3 * H) / 2))
    point "$px" "$py"
    match "$title_reference" "$work/title3.png" ||
        harness_fail "at 1000x700 the title screen differs from zoom 3 centred in $harness_count pixels"
    harness_say "at 1000x700 the title screen shows at zoom 3 centred on black"

    # A click with the pointer in the middle starts the walk standing still; the cursor drawn
    # in the frame shows the virtual pixel the click landed on.
    point "$cx" "$cy"
    sleep 0.3
    harness_click 1
    match "$start_reference" "$work/start.png" ||
        harness_fail "the walk's first view differs from the headless frame in $harness_count pixels"
    harness_say "the click landed on virtual pixel ($cx, $cy): the walk's first view matches"

    if [ -n "$shot_out" ]; then
        cp "$work/start.png" "$shot_out"
        harness_say "screenshot of the walk's first view at 1000x700 in $shot_out"
    fi

    harness_click 3
    harness_ends_with_zero "the right button"
    ;;
keys)
    start
    xdotool key alt+Return
    x11_until 60 client_is "1024 x 768" ||
        harness_fail "Alt+Enter gave ${hw_w}x$hw_h, not 1024x768"
    xdotool key alt+Return
    x11_until 60 client_is "640 x 400" ||
        harness_fail "Alt+Enter again gave ${hw_w}x$hw_h"
    harness_say "Alt+Enter fills the 1024x768 screen and gives the 640x400 window back"
    harness_wait_active
    xdotool key Escape
    harness_ends_with_zero "Escape"
    ;;
sent)
    start
    harness_probe send MazeWalkWClass "Maze Walk" close >/dev/null || harness_fail "could not send"
    harness_ends_with_zero "a close sent from another program"
    ;;
*) harness_fail "unknown case $case_name" ;;
esac
