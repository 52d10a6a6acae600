# x11.sh -- what the end-to-end scripts share: an X server of their own, the pointer,
# screenshots, picture comparison retried until a deadline, and the headless runner whose frames
# they compare with. Sourced by bash scripts (set -euo pipefail); its names start with x11_.
#   x11_need_tools TOOL...            fails naming the first tool that is missing
#   x11_begin [WORK]                   work folder x11_work, clean-up on exit and INT/TERM
#   x11_launch DIR COMMAND...          the program under test, in the background (x11_pid)
#   x11_running, x11_wait_exit SECONDS WHAT   it still runs; waits for its end (x11_status)
#   x11_start WORK SIZE DEPTH          Xvfb on a free display; exports DISPLAY
#   x11_window TITLE [SECONDS]         waits (60 s) for a visible window; sets x11_id x11_w x11_h
#   x11_end_key ID KEY, x11_end_click ID BUTTON  a press that may end the program, its release
#                                      allowed to find the window gone
#   x11_point ID X Y, x11_move X Y     pointer in window or screen coordinates
#   x11_shoot ID FILE [CONVERT ARGS]   the window as PNG, through its own colour map
#   x11_until SECONDS COMMAND...       COMMAND every quarter second until it succeeds
#   x11_match EXPECTED SHOT SECONDS SHOOT...  until SHOOT's picture equals EXPECTED
#   x11_changes BEFORE SHOT MIN SECONDS SHOOT...  until it differs from BEFORE in > MIN pixels
#   x11_runner TREE                    the reference runner and its default picture
#   x11_bounded MAX FOLDER COMMAND...  COMMAND, stopped once FOLDER holds more than MAX files
#   x11_reference WORK RUN_DIR W H     the runner's title screen and the walk's first view
# Each try of x11_until first runs $x11_check (a command that fails the test when the program
# under test has ended; x11_running by default), so a deadline is never waited out for a
# program that is gone.

x11_xvfb_pid="" x11_check=x11_running x11_count=unknown x11_pid="" x11_work="" x11_keep=""

x11_fail() {
    echo "${x11_name:-${harness_name:-end_to_end}}: FAILED: $*" >&2
    exit 1
}

x11_need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || x11_fail "$tool is missing (tools/install-deps installs it)"
    done
}

# Without WORK, a new temporary folder, removed at the end unless KEEP_E2E is set; a WORK
# given is the caller's and stays.
x11_begin() {
    if [ -n "${1:-}" ]; then
        x11_work=$1 x11_keep=1
        mkdir -p "$x11_work"
    else
        x11_work=$(mktemp -d)
    fi
    trap x11_cleanup EXIT
    trap "exit 1" INT TERM
}

x11_cleanup() {
    [ -z "$x11_pid" ] || kill "$x11_pid" 2>/dev/null || true
    x11_stop
    wait 2>/dev/null || true
    if [ -n "$x11_work" ] && [ -z "$x11_keep" ]; then
        if [ -n "${KEEP_E2E:-}" ]; then
            echo "${x11_name:-end_to_end}: files kept in $x11_work"
        else
            rm -rf "$x11_work"
        fi
    fi
}

# Its output goes to $x11_work/program.log, shown when it fails.
x11_launch() {
    local dir=$1
    shift
    (cd "$dir" && exec "$@") >"$x11_work/program.log" 2>&1 &
    x11_pid=$!
}

x11_program_fail() {
    cat "$x11_work/program.log" >&2 2>/dev/null || true
    x11_fail "$@"
}

# Fails (with the program's output) when the program has ended; the default x11_check.
x11_running() {
    kill -0 "$x11_pid" 2>/dev/null || x11_program_fail "${1:-the program ended early}"
}

# Xvfb picks a free display number itself and writes it to fd 3; the caller's clean-up stops
# it (x11_stop). A server started beside another on the same display number can die compiling
# its keymap (both write /var/lib/xkb/server-N.xkm): such a start is tried again, three times
# in all.
x11_start() {
    local work=$1 size=$2 depth=$3 _ try
    for try in 1 2 3; do
        : >"$work/display"
        Xvfb -displayfd 3 -screen 0 "${size}x$depth" -nolisten tcp 3>"$work/display" \
            >"$work/xvfb.log" 2>&1 &
        x11_xvfb_pid=$!
        for _ in $(seq 600); do # a minute: a busy machine can be slow to start it
            [ -s "$work/display" ] && break
            kill -0 "$x11_xvfb_pid" 2>/dev/null || break
            sleep 0.1
        done
        [ -s "$work/display" ] && break
        kill -0 "$x11_xvfb_pid" 2>/dev/null && x11_fail "Xvfb gave no display number"
        [ "$try" = 3 ] && { cat "$work/xvfb.log" >&2; x11_fail "Xvfb did not start"; }
        x11_xvfb_pid=""
    done
    export DISPLAY=":$(head -n 1 "$work/display")"
    unset WAYLAND_DISPLAY
}

x11_stop() {
    [ -z "$x11_xvfb_pid" ] || kill "$x11_xvfb_pid" 2>/dev/null || true
    x11_xvfb_pid=""
}

# The whole answer of xdotool is taken before its first line: a reader that stopped early would
# end xdotool with a broken pipe, which pipefail counts as a failure.
x11_window() {
    local title=$1 seconds=${2:-60} WIDTH HEIGHT
    x11_id=$(timeout "$seconds" xdotool search --sync --onlyvisible --name "^$title\$") ||
        return 1
    x11_id=${x11_id%%$'\n'*}
    eval "$(xdotool getwindowgeometry --shell "$x11_id")"
    x11_w=$WIDTH x11_h=$HEIGHT
}

# Send KEY or BUTTON to WINDOW for a program that may end on the press: the window can be gone
# before the release is sent, so only the press must reach it (the caller waits for the exit).
x11_end_key() {
    xdotool keydown --window "$1" "$2"
    xdotool keyup --window "$1" "$2" 2>/dev/null || true
}
x11_end_click() {
    xdotool mousedown --window "$1" "$2"
    xdotool mouseup --window "$1" "$2" 2>/dev/null || true
}

x11_point() { xdotool mousemove --window "$1" "$2" "$3"; }
x11_move() { xdotool mousemove "$1" "$2"; }

x11_shoot() {
    local id=$1 out=$2
    shift 2
    xwd -silent -id "$id" | convert xwd:- "$@" "png24:$out"
}

# Number of differing pixels between two pictures of the same size (compare's message when
# they cannot be compared).
x11_differ() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1 || true; }

x11_until() {
    local end=$((SECONDS + $1))
    shift
    while :; do
        $x11_check
        "$@" && return 0
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.25
    done
}

# The last difference stays in x11_count for the caller's message.
x11_same() {
    local expected=$1 shot=$2
    shift 2
    "$@" "$shot"
    x11_count=$(x11_differ "$expected" "$shot")
    [ "$x11_count" = 0 ]
}

x11_match() {
    local expected=$1 shot=$2 seconds=$3
    shift 3
    x11_count=unknown
    x11_until "$seconds" x11_same "$expected" "$shot" "$@"
}

x11_more() {
    local before=$1 shot=$2 min=$3
    shift 3
    "$@" "$shot"
    x11_count=$(x11_differ "$before" "$shot")
    [[ "$x11_count" =~ ^[0-9]+$ ]] && [ "$x11_count" -gt "$min" ]
}

x11_changes() {
    local before=$1 shot=$2 min=$3 seconds=$4
    shift 4
    x11_count=unknown
    x11_until "$seconds" x11_more "$before" "$shot" "$min" "$@"
}

# The headless runner in the build tree TREE of a headless configuration (or E2E_RUNNER, a
# runner built elsewhere) and the default picture beside it: x11_runner and x11_picture. Under
# CTest the reference-runner fixture has built them; a script run by hand builds what is
# missing there, from this clone, with the preset named as TREE's folder (headless,
# headless-640).
x11_runner() {
    local tree=$1
    x11_runner=${E2E_RUNNER:-"$tree/tools/headless/mazewalk-headless"}
    x11_picture="$(dirname "$(dirname "$x11_runner")")/../assets/image.mur"
    [ -x "$x11_runner" ] && [ -f "$x11_picture" ] && return 0
    echo "${x11_name:-${harness_name:-end_to_end}}: building the headless runner in $tree"
    "$(dirname "${BASH_SOURCE[0]}")/reference-tree" "$(realpath "$(dirname "${BASH_SOURCE[0]}")/../..")" \
        "$(basename "$tree")" "$tree" mazewalk-headless default-picture ||
        x11_fail "could not build $x11_runner"
}

# Runs COMMAND (the headless runner writing frames into FOLDER) and stops it once FOLDER holds
# more than MAX files: a runner that never closed its window (a fault in the drain) would write
# frames until the disk is full. COMMAND's exit status, or 124 when it was stopped.
x11_bounded() {
    local max=$1 folder=$2 pid status=0 files
    shift 2
    "$@" &
    pid=$!
    while kill -0 "$pid" 2>/dev/null; do
        files=$(find "$folder" -type f 2>/dev/null | head -n $((max + 1)) | wc -l)
        if [ "$files" -gt "$max" ]; then
            kill -KILL "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
            echo "x11: stopped $1 once $folder held more than $max files" >&2
            return 124
        fi
        sleep 0.1
    done
    wait "$pid" || status=$?
    return "$status"
}

# Two moments, the same in every program: the title screen with the pointer on virtual pixel
# (x11_px, x11_py), and the walk's first view after a left click with the pointer in the middle
# (x11_cx, x11_cy), where the player neither turns nor moves. The runner draws them in RUN_DIR
# (where its picture is); x11_title and x11_start_view name the frames.
x11_reference() {
    local work=$1 run=$2 W=$3 H=$4
    x11_px=$((W * 5 / 16)) x11_py=$((H * 3 / 10))
    x11_cx=$((W / 2)) x11_cy=$((H / 2))
    cat >"$work/reference.script" <<SCRIPT
move $x11_px $x11_py
frame 300
move $x11_cx $x11_cy
frame 5
ldown
frame
lup
frame 100
SCRIPT
    mkdir "$work/frames"
    (cd "$run" && x11_bounded 1000 "$work/frames" "$x11_runner" --script "$work/reference.script" \
        --frames "$work/frames" --png) >"$work/runner.log" 2>&1 ||
        { cat "$work/runner.log" >&2; x11_fail "the headless runner failed"; }
    x11_title="$work/frames/frame-000299.png"
    x11_start_view=$(ls "$work"/frames/frame-*.png | sort | tail -n 1)
    [ -f "$x11_title" ] || x11_fail "the runner wrote no title frame"
}

# Waits up to SECONDS for the program to end after WHAT; x11_status is its exit status.
x11_wait_exit() {
    local seconds=$1 what=$2 _
    for _ in $(seq $((seconds * 10))); do
        kill -0 "$x11_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$x11_pid" 2>/dev/null && x11_fail "the program still runs $seconds s after $what"
    x11_status=0
    wait "$x11_pid" || x11_status=$?
    x11_pid=""
}
