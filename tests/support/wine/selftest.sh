#!/usr/bin/env bash
# selftest.sh -- the harness against its own test program, whose window, colours and exit
# statuses are known: window lookup, client size, activation, screenshot through the palette,
# pointer moves and clicks, message boxes, exit status.
#
# Usage: selftest.sh TEMPLATE DEPTH
set -euo pipefail
source "$(dirname "$(realpath "$0")")/harness.sh"
harness_name="harness self-test ($2 bits)"
depth=$2

harness_begin "$1"
harness_xvfb "$depth"
harness_prefix "$depth"
work=$harness_work
exe="$harness_template/testwin.exe"

# A size the frame does not hide: an odd height and a width that is no multiple of 8.
W=302 H=181
expected() { # LEFT RIGHT -> $work/expected.png, the client area the program paints
    convert -size $((W / 2))x$H "xc:$1" -size $((W - W / 2))x$H "xc:$2" +append \
        "png24:$work/expected.png"
}
match() { harness_match "$work/expected.png" "$work/shot.png" 60; } # leaves $harness_count

# At 8 bits the prefix carries the X11 driver's two values for exact colours.
settings=$(harness_run reg query 'HKCU\Software\Wine\X11 Driver' 2>/dev/null | tr -d '\r') || true
if [ "$depth" = 8 ]; then
    grep -Eq 'ClientSideGraphics +REG_SZ +N$' <<<"$settings" &&
        grep -Eq 'PrivateColorMap +REG_SZ +Y$' <<<"$settings" ||
        harness_fail "the X11 driver values are not in the prefix: $settings"
fi

harness_launch "$work" "$exe" $W $H 5
harness_window HarnessTestClass "Harness Test"
[ "$hw_w x $hw_h" = "$W x $H" ] || harness_fail "client area ${hw_w}x$hw_h, not ${W}x$H"
harness_wait_active
# The wrong class or title is not taken for the window.
if harness_probe window OtherClass "Harness Test" 0 >/dev/null ||
    harness_probe window HarnessTestClass "Harness" 0 >/dev/null; then
    harness_fail "a window was found under the wrong class or title"
fi
harness_say "window found by class and title, client ${hw_w}x$hw_h, active"

harness_move 10 10
expected red blue
match || harness_fail "the first screenshot differs in $harness_count pixels"
harness_click 1
expected lime blue
match || harness_fail "after a left click the screenshot differs in $harness_count pixels"
harness_move $((W - 5)) $((H - 5))
expected lime white
match || harness_fail "after a pointer move the screenshot differs in $harness_count pixels"
harness_say "screenshots follow the click and the pointer move pixel for pixel"

harness_click 3
harness_wait_exit 60
[ "$harness_status" = 5 ] || harness_fail "the right button gave exit status $harness_status, not 5"
harness_probe window HarnessTestClass "Harness Test" 0 >/dev/null &&
    harness_fail "the window is still there after the program ended"

# Closing the window from its system menu.
harness_launch "$work" "$exe" $W $H 20
harness_window HarnessTestClass "Harness Test"
harness_probe close HarnessTestClass "Harness Test" || harness_fail "could not close the window"
harness_wait_exit 60
[ "$harness_status" = 21 ] || harness_fail "closing gave exit status $harness_status, not 21"

# A close sent from the probe's own process, and no process of the program left after it.
harness_launch "$work" "$exe" $W $H 20
harness_window HarnessTestClass "Harness Test"
[ "$(harness_probe processes testwin.exe)" = "processes 1" ] ||
    harness_fail "the probe does not count the running test program"
harness_probe send HarnessTestClass "Harness Test" syscommand >/dev/null ||
    harness_fail "could not send the close"
harness_wait_exit 60
[ "$harness_status" = 21 ] || harness_fail "a sent close gave exit status $harness_status, not 21"
[ "$(harness_probe processes testwin.exe)" = "processes 0" ] ||
    harness_fail "the probe still counts the test program after its end"

# A message box: its text, and the program's end once it is dismissed.
harness_launch "$work" "$exe" box 9
box=$(harness_probe box "Harness Box" 20000 ok) || harness_fail "no message box appeared"
[ "$box" = "box Harness message." ] || harness_fail "the box said \"$box\""
harness_wait_exit 60
[ "$harness_status" = 9 ] || harness_fail "after the box the exit status was $harness_status, not 9"
harness_say "exit statuses of the right button, of closing and after a message box"

# A script that fails leaves nothing behind: neither its Xvfb nor its work folder.
left=$(bash -c 'set -euo pipefail; source "$1"; harness_begin "$2"; harness_xvfb 8
    harness_prefix 8; echo "$harness_xvfb_pid $harness_work"; harness_fail "on purpose"' \
    _ "$harness_dir/harness.sh" "$harness_template" 2>/dev/null) &&
    harness_fail "a failing script exited with status 0"
read -r xvfb_left work_left <<<"$left"
[ -n "$xvfb_left" ] || harness_fail "the failing script started no Xvfb"
kill -0 "$xvfb_left" 2>/dev/null && harness_fail "a failing script left its Xvfb running"
[ -e "$work_left" ] && harness_fail "a failing script left $work_left"
harness_say "a failing script stops its Xvfb and removes its files"
