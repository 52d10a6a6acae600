#!/usr/bin/env bash
# screen_end_to_end.sh -- the window on a 1280x1024 X server without a window manager (Xvfb):
# a zoom asked for that does not fit opens at the largest that does, with a line saying so;
# F11 covers the screen and back, and --fullscreen from the start, the frame and the pointer
# following the window's real size, against the runner's title frame at the zoom that fits.
#
# Usage: screen_end_to_end.sh MAZEWALK ASSETS_DIR REFERENCE_TREE SCREEN_W SCREEN_H
set -euo pipefail
source "$(dirname "$(realpath "$0")")/../support/x11.sh"
source "$(dirname "$(realpath "$0")")/session.sh"
x11_name=screen_end_to_end

sdl_begin "$@"
x11_reference "$work" "$assets" "$W" "$H"
px=$x11_px py=$x11_py
x11_start "$work" 1280x1024 24
fits=$((1280 / W < 1024 / H ? 1280 / W : 1024 / H))

# Starts the program with ARGS; sets window, its size and place (ww wh wx wy).
open() {
    x11_launch "$assets" "$exe" "$@"
    x11_window "Maze Walk" || x11_program_fail "no window titled \"Maze Walk\" appeared"
    window=$x11_id
    geometry
}
geometry() {
    local X Y WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$window")"
    ww=$WIDTH wh=$HEIGHT wx=$X wy=$Y
}
shoot() { x11_shoot "$window" "$1"; }
# Sends KEY to the program's window, found again by its title first: the window it shows now,
# should the toolkit have made it anew since it was found.
key() {
    x11_window "Maze Walk" || x11_program_fail "the window titled \"Maze Walk\" is gone before $1"
    window=$x11_id
    x11_end_key "$window" "$1" # Escape ends the program on its press
}
# The runner's title frame as a window of ww x wh shows it: the largest whole zoom that fits,
# centred on black; the pointer on the middle of virtual pixel (px, py) of that layout.
title_fits() {
    local z=$((ww / W < wh / H ? ww / W : wh / H))
    local left=$(((ww - z * W) / 2)) top=$(((wh - z * H) / 2))
    convert "$x11_title" -sample $((z * 100))% -background black \
        -extent "${ww}x$wh-$left-$top" "png24:$work/expected.png"
    x11_point "$window" $((left + px * z + z / 2)) $((top + py * z + z / 2))
    x11_match "$work/expected.png" "$work/shot.png" 10 shoot ||
        x11_fail "$1: the window (${ww}x$wh) differs from the runner's frame at zoom $z in $x11_count pixels"
    echo "screen_end_to_end: $1: the window (${ww}x$wh) shows the runner's frame at zoom $z"
}

# --- --scale 64: the largest zoom that fits, said on standard error ---------------------------
open --scale 64
[ "$ww" = $((fits * W)) ] && [ "$wh" = $((fits * H)) ] ||
    x11_program_fail "--scale 64 opened ${ww}x$wh, not zoom $fits"
title_fits "--scale 64"
key Escape
x11_wait_exit 60 "Escape"
[ "$x11_status" = 0 ] || x11_program_fail "the program exited with $x11_status"
grep -qx "mazewalk: --scale 64 does not fit the display's usable area (1280x1024); the window opens at zoom $fits" \
    "$work/program.log" || x11_program_fail "no line on standard error for the lowered zoom"
[ "$(wc -l <"$work/program.log")" = 1 ] || x11_program_fail "other lines on standard error"

# --- F11 without a window manager, and back ---------------------------------------------------
open --scale $((640 / W))
start="${ww}x$wh+$wx+$wy"
title_fits "the window"
key F11
x11_until 60 eval 'geometry; [ "$ww" = 1280 ] && [ "$wh" = 1024 ]' ||
    x11_fail "F11 left the window at ${ww}x$wh"
title_fits "after F11"
key F11
x11_until 60 eval 'geometry; [ "${ww}x$wh+$wx+$wy" = "$start" ]' ||
    x11_fail "F11 again left the window at ${ww}x$wh+$wx+$wy, not $start"
title_fits "after F11 again"
key Escape
x11_wait_exit 60 "Escape"
[ "$x11_status" = 0 ] || x11_program_fail "the program exited with $x11_status"

# --- --fullscreen without a window manager: the window covers the screen from the start -------
open --fullscreen
x11_until 60 eval 'geometry; [ "${ww}x$wh+$wx+$wy" = "1280x1024+0+0" ]' ||
    x11_fail "--fullscreen opened the window at ${ww}x$wh+$wx+$wy"
title_fits "--fullscreen"
key Escape
x11_wait_exit 60 "Escape"
[ "$x11_status" = 0 ] || x11_program_fail "the program exited with $x11_status"
echo "screen_end_to_end: 1 passed, 0 failed"
