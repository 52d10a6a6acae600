#!/usr/bin/env bash
# end_to_end.sh -- the SDL program in an X server of its own (Xvfb), checked against the
# headless runner's frame of the same moment, then walked and ended with the right button.
#
# Usage: end_to_end.sh MAZEWALK ASSETS_DIR REFERENCE_TREE SCREEN_W SCREEN_H
#   MAZEWALK         the SDL program; it runs in ASSETS_DIR, where the default picture is
#   REFERENCE_TREE   the build tree of the headless configuration of the same screen size
#                    (build/headless, build/headless-640; built when missing)
set -euo pipefail
source "$(dirname "$(realpath "$0")")/../support/x11.sh"
source "$(dirname "$(realpath "$0")")/session.sh"
x11_name=end_to_end

sdl_begin "$@"

# --- the reference: the headless runner of the same size ------------------------------------
x11_reference "$work" "$assets" "$W" "$H"
px=$x11_px py=$x11_py cx=$x11_cx cy=$x11_cy

# --- the program in an X server of its own ---------------------------------------------------
sdl_window
shoot() { x11_shoot "$window" "$1"; }

# Waits (60 s at most) until the window shows the runner's frame $1 at the window's zoom (each
# virtual pixel a zoom x zoom block), taking screenshots into $2.
match() {
    convert "$1" -sample $((zoom * 100))% "png24:$work/expected.png"
    x11_match "$work/expected.png" "$2" 60 shoot
}

# The title screen is still once the picture is loaded and the pointer has arrived.
point "$px" "$py"
match "$x11_title" "$work/title.png" ||
    x11_fail "the title screen differs from the headless frame in $x11_count window pixels"
echo "end_to_end: the title screen matches the headless frame pixel for pixel"

# --- the walk ---------------------------------------------------------------------------------
# A click with the pointer in the middle starts the walk standing still.
point "$cx" "$cy"
sleep 0.3
xdotool click --window "$window" 1
match "$x11_start_view" "$work/start1.png" ||
    x11_fail "the walk's first view differs from the headless frame in $x11_count window pixels"
echo "end_to_end: the walk's first view matches the headless frame pixel for pixel"
sleep 0.3
shoot "$work/start2.png"
still=$(x11_differ "$work/start1.png" "$work/start2.png")
[ "$still" = 0 ] || x11_fail "the view moved by $still pixels with the pointer in the middle"

# Pointer above the middle: forward. More must change than the two cursor squares; a busy
# machine may take a while to show it (60 s at most).
shoot "$work/before.png"
point $((W / 2)) $((H / 4))
x11_changes "$work/before.png" "$work/walk.png" $((2 * 16 * 16 * zoom * zoom)) 60 shoot ||
    x11_fail "walking changed only $x11_count pixels"
moved=$x11_count
echo "end_to_end: walking changed $moved window pixels"

# --- the end: the right button closes the window and the program exits 0 ---------------------
x11_end_click "$window" 3
x11_wait_exit 60 "the right button"
[ "$x11_status" = 0 ] || x11_program_fail "the program exited with $x11_status"
echo "end_to_end: the right button ended the program with exit status 0"
echo "end_to_end: 1 passed, 0 failed"
