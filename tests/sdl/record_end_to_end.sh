#!/usr/bin/env bash
# record_end_to_end.sh -- a walk recorded in the window (Xvfb, driven by xdotool) replays in
# the headless runner to the frames the window showed.
#
# Usage: record_end_to_end.sh MAZEWALK ASSETS_DIR REFERENCE_TREE SCREEN_W SCREEN_H
#   MAZEWALK         the SDL program; it runs in ASSETS_DIR, where the default picture is
#   HEADLESS_PRESET  the headless configuration of the same screen size (built when missing)
#
# The window is photographed at moments when its picture stands still (two screenshots a
# moment apart agree): the title screen, the walk's first view, the view after a turn and a
# walk into a corridor, the map, the map at another scale. The replay must show each of them,
# in that order, through its display palette: a replay that ran one step differently stands
# elsewhere in the maze and shows none of the later ones. With MAZEWALK_SCREENSHOT_DIR set
# (tools/screenshots), the corridor's photograph, once the replay has shown it, is kept there
# as screenshot.png at zoom 2.
set -euo pipefail
source "$(dirname "$(realpath "$0")")/../support/x11.sh"
source "$(dirname "$(realpath "$0")")/session.sh"
x11_name=record_end_to_end

sdl_begin "$@"

# --- --help: the usage and status 0 ---------------------------------------------------------
"$exe" --help >"$work/help.txt" 2>&1 || x11_fail "mazewalk --help did not exit with status 0"
grep -q "^usage: mazewalk .*--record FILE" "$work/help.txt" || x11_fail "mazewalk --help shows no usage"

# --- a recording file that cannot be written: one line, and no window ------------------------
status=0
"$exe" --record "$work/no-such-folder/walk.rec" >"$work/refused.log" 2>&1 || status=$?
[ "$status" -ne 0 ] || x11_fail "the program started with a recording it cannot write"
[ "$(wc -l <"$work/refused.log")" -eq 1 ] && grep -q "cannot write the recording" "$work/refused.log" ||
    { cat "$work/refused.log" >&2; x11_fail "no one-line reason for the unwritable recording"; }

# --- the walk, recorded ------------------------------------------------------------------------
sdl_window --record "$work/walk.rec"

cx=$((W / 2)) cy=$((H / 2))
point $((W * 5 / 16)) $((H * 3 / 10))
sleep 1
sdl_still title
point "$cx" "$cy"
sleep 0.2
xdotool click --window "$window" 1
sleep 0.5
sdl_still start title "the click did not start the walk: the window still shows the title"
point $((W / 2 - 120 * W / 320)) "$cy" # turn left, about three quarters of a turn
# The walk under way before the next moves: a program kept waiting by a busy machine would
# take the pointer's last place only, and stand still.
x11_changes "$work/start-a.png" "$work/going.png" $((2 * 16 * 16)) 60 sdl_shoot ||
    x11_fail "turning changed only $x11_count pixels of the first view"
sleep 1.5
point "$cx" $((H * 3 / 10)) # forward, into the corridor
sleep 0.4
point "$cx" "$cy"
sleep 0.3
sdl_still walk start "the walk did not move: its view is the first one"
xdotool mousedown --window "$window" 1
sleep 0.4
sdl_still map walk "the left button did not show the map"
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --clearmodifiers 3 # a smaller map
sleep 0.4
sdl_still map3 map "the key did not reach the window: the map's scale did not change"
xdotool mouseup --window "$window" 1
sleep 0.3
x11_end_click "$window" 3
x11_wait_exit 60 "the right button"
[ "$x11_status" = 0 ] || x11_program_fail "the program exited with $x11_status"
# The program's own lines only, and it has none here: no sound library start-up noise either.
[ ! -s "$work/program.log" ] || x11_program_fail "the program wrote the lines above"
lines=$(grep -vc '^#' "$work/walk.rec")
echo "record_end_to_end: recorded $lines script lines, ended by the right button"

# --- the replay ---------------------------------------------------------------------------------
sdl_replay_shows "$work/walk.rec"
if [ -n "${MAZEWALK_SCREENSHOT_DIR:-}" ]; then
    convert "$work/walk-a.png" -sample 200% "$MAZEWALK_SCREENSHOT_DIR/screenshot.png"
    echo "record_end_to_end: the corridor kept as $MAZEWALK_SCREENSHOT_DIR/screenshot.png"
fi
echo "record_end_to_end: 1 passed, 0 failed"
