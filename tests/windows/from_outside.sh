#!/usr/bin/env bash
# from_outside.sh -- what another program does to a Windows build under Wine: closes sent to its
# window from another process, and a library of the compositor's name put beside it.
#
# Usage: from_outside.sh CASE MAZEWALK TEMPLATE PICTURE CLASS TITLE DEPTH W H ZOOM [PLANTED]
#   CASE      sent: WM_CLOSE and WM_SYSCOMMAND/SC_CLOSE sent (not posted) by the probe, on the
#             title screen and mid-walk; each ends the program with exit status 0 and leaves
#             no process of it
#             planted: PLANTED (a dwmapi.dll that leaves a file beside itself when loaded) in
#             the program's folder; the program paints, closes with status 0 and never loads it
#   PICTURE   the default picture, put in the program's folder ("-" for none)
#   CLASS, TITLE  the window's; DEPTH the display's bits (8 or 24); W, H, ZOOM its screen
set -euo pipefail
source "$(dirname "$(realpath "$0")")/../support/wine/harness.sh"

case_name=$1 exe=$(realpath "$2") template=$3 picture=$4 class=$5 title=$6 depth=$7
W=$8 H=$9 zoom=${10} planted=${11:-}
harness_name="from_outside $case_name"
[ -f "$exe" ] || harness_fail "no program at $exe"

harness_begin "$template"
work=$harness_work
mkdir "$work/run"
cp "$exe" "$work/run/mazewalk.exe"
if [ "$picture" != - ]; then
    [ -f "$picture" ] || harness_fail "no picture at $picture"
    cp "$picture" "$work/run/image.mur"
fi
harness_xvfb "$depth"
harness_prefix "$depth"

point() { harness_move $(($1 * zoom + zoom / 2)) $(($2 * zoom + zoom / 2)); }

start() {
    harness_launch "$work/run" "$work/run/mazewalk.exe"
    harness_window "$class" "$title"
    [ "$depth" = 8 ] && harness_wait_active
    point $((W * 5 / 16)) $((H * 3 / 10))
    sleep 1
}

walk() { # a click in the middle starts the walk; the pointer above it walks forward
    point $((W / 2)) $((H / 2))
    sleep 0.3
    harness_click 1
    point $((W / 2)) $((H / 4))
    sleep 1
    harness_running || { harness_program_log; harness_fail "the program ended during the walk"; }
}

# The program's end (within 60 s), with status 0, and no process of it in the session.
ended() { # what ended it: $1
    harness_wait_exit 60
    [ "$harness_status" = 0 ] ||
        { harness_program_log; harness_fail "$1 ended the program with status $harness_status"; }
    local left
    left=$(harness_probe processes mazewalk.exe) || harness_fail "the probe could not list processes"
    [ "$left" = "processes 0" ] || harness_fail "after $1: $left of mazewalk.exe"
    harness_say "$1 ended the program with exit status 0, no process left"
}

case $case_name in
sent)
    for how in close syscommand; do
        for moment in title walk; do
            start
            [ "$moment" = walk ] && walk
            harness_probe send "$class" "$title" "$how" >/dev/null ||
                harness_fail "no window to send $how to"
            ended "$how sent on the $moment screen"
        done
    done
    ;;
planted)
    [ -f "$planted" ] || harness_fail "no planted library at $planted"
    cp "$planted" "$work/run/dwmapi.dll"
    start
    walk
    harness_probe close "$class" "$title" >/dev/null || harness_fail "could not close"
    ended "closing with a dwmapi.dll in the program's folder"
    [ -e "$work/run/planted-dwmapi-loaded" ] &&
        harness_fail "the program loaded the dwmapi.dll of its own folder"
    harness_say "the dwmapi.dll of the program's folder was never loaded"
    ;;
*) harness_fail "unknown case $case_name" ;;
esac
