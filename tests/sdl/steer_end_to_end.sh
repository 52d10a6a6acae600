#!/usr/bin/env bash
# steer_end_to_end.sh -- a walk steered by the keyboard alone in the window (Xvfb, xdotool key
# events, the pointer never over the window), recorded, replays in the headless runner to the
# frames the window showed, and its recording holds no key of the steering's.
#
# Usage: steer_end_to_end.sh MAZEWALK ASSETS_DIR REFERENCE_TREE SCREEN_W SCREEN_H
#
# Enter starts the walk, the arrows and W A S D walk and turn (Shift faster), Space holds the
# map, a digit sets its scale, Escape ends. The window is photographed whenever its picture
# stands still, and the replay must show each photograph in the same order.
set -euo pipefail
source "$(dirname "$(realpath "$0")")/../support/x11.sh"
source "$(dirname "$(realpath "$0")")/session.sh"
x11_name=steer_end_to_end

sdl_begin "$@"
# As sdl_window, with the pointer in the screen's corner, outside the window, before the window
# opens and for the whole walk.
x11_start "$work" 1600x1200 24
x11_move 0 0
x11_launch "$assets" "$exe" --record "$work/walk.rec"
sdl_window_found
xdotool windowfocus --sync "$window" 2>/dev/null || true
press() { xdotool keydown --window "$window" "$@"; }
release() { xdotool keyup --window "$window" "$@"; }

sleep 1
sdl_still title
xdotool key --window "$window" Return
sleep 0.5
sdl_still start title "Enter did not start the walk: the window still shows the title"
press Up
sleep 0.8
press d # a turn while walking
sleep 0.4
release d
sleep 0.3
release Up
sleep 0.3
sdl_still walk start "the arrow keys did not move the walk: its view is the first one"
press space
sleep 0.4
sdl_still map walk "Space did not show the map"
xdotool key --window "$window" 3 # a smaller map: the digits are still the walk's
sleep 0.4
sdl_still map3 map "the digit did not reach the walk: the map's scale did not change"
release space
sleep 0.3
press shift Left
sleep 0.5
release Left shift
sleep 0.3
sdl_still turn map3 "Shift and the left arrow did not turn"
press s
sleep 0.4
release s
sleep 0.3
sdl_still back turn "S did not walk back"
x11_end_key "$window" Escape
x11_wait_exit 60 "Escape"
[ "$x11_status" = 0 ] || x11_program_fail "the program exited with $x11_status"
[ ! -s "$work/program.log" ] || x11_program_fail "the program wrote the lines above"

# Only pointer and button lines, and the digit's key: the steering's keys never reached the walk.
keys=$(grep -v '^#' "$work/walk.rec" | grep -E '^key' || true)
[ "$(printf '%s\n' "$keys" | grep -c .)" -eq 2 ] ||
    x11_fail "the recording holds other key lines than the digit's: $keys"
grep -q '^move' "$work/walk.rec" || x11_fail "the recording holds no pointer move"
echo "steer_end_to_end: recorded $(grep -vc '^#' "$work/walk.rec") script lines"

sdl_replay_shows "$work/walk.rec"
echo "steer_end_to_end: 1 passed, 0 failed"
