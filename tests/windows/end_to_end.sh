#!/usr/bin/env bash
# end_to_end.sh -- the Windows program under Wine in an Xvfb of its own, checked against the
# headless runner's frames of the same moments.
#
# Usage: end_to_end.sh CASE MAZEWALK TEMPLATE REFERENCE_TREE W H ZOOM
#   CASE      walk: 8-bit display, window, title screen, walk, right button
#             close: 8-bit display, closing the window on the title screen and mid-walk
#             truecolour: 24-bit display, the colour-depth message box
#   MAZEWALK  mazewalk.exe; TEMPLATE the Wine template (tests/support/wine/harness.sh)
#   REFERENCE_TREE  the build tree of the headless configuration of the same W x H (built
#             when missing)
#   ZOOM      the zoom the program takes on a palette display
# With MAZEWALK_SCREENSHOT_DIR set (tools/screenshots), the walk case keeps the window's first
# view, once it matches the runner's frame, as windows.png in that folder.
set -euo pipefail
source "$(dirname "$(realpath "$0")")/../support/wine/harness.sh"

case_name=$1 exe=$(realpath "$2") template=$3 reference_tree=$4
W=$5 H=$6 zoom=$7
harness_name="end_to_end $case_name"
[ -f "$exe" ] || harness_fail "no program at $exe"
depth=8
[ "$case_name" = truecolour ] && depth=24

harness_begin "$template"
work=$harness_work

# --- the picture: the default one with a palette that an 8-bit display shows exactly ---------
# Wine keeps 20 of the 256 hardware colours for itself and gives exact colours only to the
# first 236 distinct ones, so the palette's colours are cut to 5 bits a channel, which leaves
# the default picture well under that; the same file serves both programs.
x11_runner "$reference_tree"
mkdir "$work/run"
python3 - "$x11_picture" "$work/run/image.mur" <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[4:772] = bytes(c & 0xF8 for c in data[4:772])  # big-endian W and H, then the palette
colours = {bytes(data[i:i + 3]) for i in range(4, 772, 3)}
if len(colours) > 236:
    sys.exit(f"the test picture has {len(colours)} distinct colours")
open(sys.argv[2], "wb").write(data)
PY

# The title screen and the walk's first view, the same in both programs (x11_reference).
px=$((W * 5 / 16)) py=$((H * 3 / 10))
cx=$((W / 2)) cy=$((H / 2))
reference() { x11_reference "$work" "$work/run" "$W" "$H"; }

harness_xvfb "$depth"
harness_prefix "$depth"

# Pointer to the middle of virtual pixel (x, y).
point() { harness_move $(($1 * zoom + zoom / 2)) $(($2 * zoom + zoom / 2)); }

# Waits (60 s at most) until the client area shows the runner's frame $1 with each virtual
# pixel a zoom x zoom block, screenshots into $2; leaves the last difference in $harness_count.
match() {
    convert "$1" -sample $((zoom * 100))% "png24:$work/expected.png"
    harness_match "$work/expected.png" "$2"
}

# Starts the program; checks its window, class and client size, and waits until it is active
# (only then has it taken over the static colours and realised its own palette).
start() {
    harness_launch "$work/run" "$exe"
    harness_window MazeWalkWClass "Maze Walk"
    [ "$hw_w x $hw_h" = "$((W * zoom)) x $((H * zoom))" ] ||
        harness_fail "client area ${hw_w}x$hw_h, not $((W * zoom))x$((H * zoom))"
    harness_wait_active
}

case $case_name in
walk)
    reference
    start
    harness_say "window \"Maze Walk\" of class MazeWalkWClass, client ${hw_w}x$hw_h, active"
    point "$px" "$py"
    match "$x11_title" "$work/title.png" ||
        harness_fail "the title screen differs from the headless frame in $harness_count pixels"
    harness_say "the title screen matches the headless frame pixel for pixel"

    # A click with the pointer in the middle starts the walk standing still.
    point "$cx" "$cy"
    sleep 0.3
    harness_click 1
    match "$x11_start_view" "$work/start.png" ||
        harness_fail "the walk's first view differs from the headless frame in $harness_count pixels"
    harness_say "the walk's first view matches the headless frame pixel for pixel"

    if [ -n "${MAZEWALK_SCREENSHOT_DIR:-}" ]; then
        cp "$work/start.png" "$MAZEWALK_SCREENSHOT_DIR/windows.png"
        harness_say "the first view kept as $MAZEWALK_SCREENSHOT_DIR/windows.png"
    fi

    # Pointer above the middle: forward. More must change than the two cursor squares; a busy
    # machine may take a while to show it.
    harness_shoot "$work/before.png"
    point $((W / 2)) $((H / 4))
    harness_changes "$work/before.png" "$work/after.png" $((2 * 16 * 16 * zoom * zoom)) ||
        harness_fail "walking changed only $harness_count pixels"
    harness_say "moving the pointer changed $harness_count pixels of the view"

    harness_click 3
    harness_ends_with_zero "the right button"
    ;;
close)
    start
    harness_probe close MazeWalkWClass "Maze Walk" >/dev/null || harness_fail "could not close"
    harness_ends_with_zero "closing the window on the title screen"

    start
    point "$cx" "$cy"
    sleep 0.3
    harness_click 1
    point $((W / 2)) $((H / 4))
    sleep 0.5
    harness_running || { harness_program_log; harness_fail "the program ended during the walk"; }
    harness_probe close MazeWalkWClass "Maze Walk" >/dev/null || harness_fail "could not close"
    harness_ends_with_zero "closing the window mid-walk"
    ;;
truecolour)
    harness_launch "$work/run" "$exe"
    box=$(harness_probe box "Incorrect Display Mode" 20000) ||
        { harness_probe list >&2; harness_program_log; harness_fail "no colour-depth box"; }
    [ "$box" = "box Change to 16 or 256 colors." ] || harness_fail "the box said \"${box#box }\""
    harness_probe window MazeWalkWClass "Maze Walk" 0 >/dev/null &&
        harness_fail "a window is open beside the colour-depth box"
    harness_probe box "Incorrect Display Mode" 1000 ok >/dev/null
    harness_ends_with_zero "dismissing the colour-depth box" MazeWalkWClass "Maze Walk"
    ;;
*) harness_fail "unknown case $case_name" ;;
esac
