#!/usr/bin/env bash
# end_to_end.sh -- the SDL program in an X server of its own (Xvfb), checked against the
# headless runner's frame of the same moment, then walked and ended with the right button.
#
# Usage: end_to_end.sh MAZEWALK ASSETS_DIR SOURCE_DIR HEADLESS_PRESET SCREEN_W SCREEN_H [SHOT]
#   MAZEWALK         the SDL program; it runs in ASSETS_DIR, where the default picture is
#   HEADLESS_PRESET  the headless configuration of the same screen size (built when missing)
#   SHOT             optional: where to save a screenshot of the walk (PNG)
set -euo pipefail

exe=$(realpath "$1") assets=$(realpath "$2") source=$(realpath "$3")
preset=$4 W=$5 H=$6 shot_out=${7:-}

fail() {
    echo "end_to_end: FAILED: $*" >&2
    exit 1
}
for tool in Xvfb xdotool xwd convert compare; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/install-deps installs it)"
done
[ -x "$exe" ] || fail "no program at $exe"
[ -f "$assets/image.mur" ] || fail "no default picture at $assets/image.mur"

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    if [ -n "${KEEP_E2E:-}" ]; then echo "end_to_end: files kept in $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
trap "exit 1" INT TERM

# --- the reference: the headless runner of the same size ------------------------------------
# E2E_RUNNER may name a runner built elsewhere (a build tree of one's own).
runner=${E2E_RUNNER:-"$source/build/$preset/tools/headless/mazewalk-headless"}
if [ ! -x "$runner" ]; then
    echo "end_to_end: building the headless runner ($preset)"
    (cd "$source" && cmake --preset "$preset" >/dev/null &&
        cmake --build --preset "$preset" --target mazewalk-headless >/dev/null) ||
        fail "could not build $runner"
fi

# Two moments of the run, the same in both programs: the title screen with the pointer on
# virtual pixel (px, py), and the walk's first view after a left click with the pointer in the
# middle, where the player neither turns nor moves.
px=$((W * 5 / 16)) py=$((H * 3 / 10))
cx=$((W / 2)) cy=$((H / 2))
cat >"$work/reference.script" <<SCRIPT
move $px $py
frame 300
move $cx $cy
frame 5
ldown
frame
lup
frame 100
SCRIPT
mkdir "$work/frames"
(cd "$assets" && "$runner" --script "$work/reference.script" --frames "$work/frames" --png) \
    >"$work/runner.log" 2>&1 || { cat "$work/runner.log" >&2; fail "the headless runner failed"; }
title_reference="$work/frames/frame-000299.png"
start_reference=$(ls "$work"/frames/frame-*.png | sort | tail -n 1)
[ -f "$title_reference" ] || fail "the runner wrote no title frame"

# --- an X server on a free display: Xvfb picks the number and writes it to fd 3 --------------
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb gave no display number"
export DISPLAY=":$(head -n 1 "$work/display")"
unset WAYLAND_DISPLAY

# --- the program ------------------------------------------------------------------------------
(cd "$assets" && exec "$exe") >"$work/program.log" 2>&1 &
program_pid=$!
# The whole answer is taken before its first line: a reader that stopped early would end
# xdotool with a broken pipe, which pipefail counts as a failure.
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Maze Walk$') ||
    { cat "$work/program.log" >&2; fail "no window titled \"Maze Walk\" appeared"; }
window=${window%%$'\n'*}
eval "$(xdotool getwindowgeometry --shell "$window")" # WIDTH, HEIGHT
[ $((WIDTH % W)) -eq 0 ] && [ $((WIDTH / W * H)) -eq "$HEIGHT" ] ||
    fail "window ${WIDTH}x$HEIGHT is not a whole zoom of ${W}x$H"
zoom=$((WIDTH / W))
echo "end_to_end: window ${WIDTH}x$HEIGHT, zoom $zoom, display $DISPLAY"

# Window position of the middle of virtual pixel (x, y).
point() { xdotool mousemove --window "$window" $(($1 * zoom + zoom / 2)) $(($2 * zoom + zoom / 2)); }
shoot() { xwd -silent -id "$window" | convert xwd:- "png:$1"; }
# Number of differing pixels between two pictures of the same size.
differ() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1 || true; }

# Waits until the window shows the runner's frame $1 at the window's zoom (each virtual pixel a
# zoom x zoom block), taking screenshots into $2; leaves the last difference in $count.
match() {
    convert "$1" -sample $((zoom * 100))% "png24:$work/expected.png"
    count=unknown
    for _ in $(seq 40); do
        sleep 0.25
        kill -0 "$program_pid" 2>/dev/null ||
            { cat "$work/program.log" >&2; fail "the program ended early"; }
        shoot "$2"
        count=$(differ "$work/expected.png" "$2")
        [ "$count" = 0 ] && return 0
    done
    return 1
}

# The title screen is still once the picture is loaded and the pointer has arrived.
point "$px" "$py"
match "$title_reference" "$work/title.png" ||
    fail "the title screen differs from the headless frame in $count window pixels"
echo "end_to_end: the title screen matches the headless frame pixel for pixel"

# --- the walk ---------------------------------------------------------------------------------
# A click with the pointer in the middle starts the walk standing still.
point "$cx" "$cy"
sleep 0.3
xdotool click --window "$window" 1
match "$start_reference" "$work/start1.png" ||
    fail "the walk's first view differs from the headless frame in $count window pixels"
echo "end_to_end: the walk's first view matches the headless frame pixel for pixel"
sleep 0.3
shoot "$work/start2.png"
still=$(differ "$work/start1.png" "$work/start2.png")
[ "$still" = 0 ] || fail "the view moved by $still pixels with the pointer in the middle"

if [ -n "$shot_out" ]; then
    # For the README: turn about three quarters to the left (two heading steps a frame for
    # about 96 frames at 60 Hz) to face a corridor, and walk into it.
    point $((W / 2 - 120 * W / 320)) $((H / 2))
    sleep 1.5
    point $((W / 2)) $((H * 3 / 10))
    sleep 0.4
    point $((W / 2)) $((H / 2))
    sleep 0.2
    shoot "$shot_out"
    echo "end_to_end: screenshot of the walk in $shot_out"
fi

# Pointer above the middle: forward. More must change than the two cursor squares; a busy
# machine may take a while to show it (up to 40 looks a quarter of a second apart).
shoot "$work/before.png"
point $((W / 2)) $((H / 4))
sleep 0.6
cursor_area=$((2 * 16 * 16 * zoom * zoom))
for _ in $(seq 40); do
    shoot "$work/walk.png"
    moved=$(differ "$work/before.png" "$work/walk.png")
    [[ "$moved" =~ ^[0-9]+$ ]] || fail "the walk's screenshots could not be compared: $moved"
    [ "$moved" -gt "$cursor_area" ] && break
    sleep 0.25
done
[ "$moved" -gt "$cursor_area" ] || fail "walking changed only $moved pixels"
echo "end_to_end: walking changed $moved window pixels"

# --- the end: the right button closes the window and the program exits 0 ---------------------
xdotool click --window "$window" 3
for _ in $(seq 50); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$program_pid" 2>/dev/null && fail "the program still runs 5 s after the right button"
status=0
wait "$program_pid" || status=$?
program_pid=""
[ "$status" = 0 ] || { cat "$work/program.log" >&2; fail "the program exited with $status"; }
echo "end_to_end: the right button ended the program with exit status 0"
echo "end_to_end: 1 passed, 0 failed"
