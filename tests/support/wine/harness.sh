# harness.sh -- Windows programs under Wine in an X server of their own, for tests.
# Sourced by bash scripts (set -euo pipefail); every name it defines starts with harness_ or hw_.
#
# A run of a test suite makes one template (a Wine prefix plus the probe and test programs,
# built once under a lock) and each test copies its prefix, so tests run side by side and
# start from the same state. Typical use:
#   harness_begin TEMPLATE          work folder, clean-up on exit and on INT/TERM
#   harness_xvfb 8                  Xvfb at 8 (PseudoColor) or 24 bits; exports DISPLAY
#   harness_prefix 8                copy of the template's prefix; exports WINEPREFIX
#   harness_launch DIR EXE ARGS...  starts the program in DIR in the background
#   harness_window CLASS TITLE      waits for its window; sets hw_hwnd hw_x hw_y hw_w hw_h
#   harness_shoot FILE              the client area as PNG, through the window's palette
#   harness_match EXPECTED SHOT [SECONDS]       until the client area equals EXPECTED
#   harness_changes BEFORE SHOT MIN [SECONDS]   until it differs from BEFORE in > MIN pixels
#   harness_move X Y, harness_click BUTTON      pointer in client coordinates, clicks
#   harness_wait_exit SECONDS       sets harness_status to the program's exit status
#   harness_ends_with_zero WHAT [CLASS TITLE]  the program ends with status 0 and its window is gone
# The clean-up stops the program, the prefix's wineserver and the Xvfb, even after a failure.
# The X server, screenshots and comparisons are the other end-to-end scripts' (../x11.sh).

harness_dir=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
source "$harness_dir/../x11.sh"
x11_check=harness_alive
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# A silent sound device, so that the programs' waveform output is tested too.
export ALSA_CONFIG_PATH="$harness_dir/silent-alsa.conf"
unset WAYLAND_DISPLAY
harness_work="" harness_template="" harness_xvfb_pid="" harness_pid="" harness_status=""
harness_prefix_dir=""

harness_fail() { x11_name=${harness_name:-harness} x11_fail "$@"; }

harness_say() { echo "${harness_name:-harness}: $*"; }

harness_need_tools() { x11_need_tools "$@"; }

# --- the template: a prefix made once per run, the probe and the test program ----------------
# Built into a temporary name and renamed, under a lock, so concurrent callers wait for one
# build and never see half a template.
harness_template_make() {
    local template=$1
    [ -f "$template/ready" ] && return 0
    harness_need_tools wine wineserver wineboot flock i686-w64-mingw32-g++-posix
    mkdir -p "$(dirname "$template")"
    (
        flock 9
        [ -f "$template/ready" ] && exit 0
        local building="$template.building"
        rm -rf "$building"
        mkdir -p "$building"
        local cxx=(i686-w64-mingw32-g++-posix -std=c++20 -O2 -Wall -static)
        "${cxx[@]}" -mconsole "$harness_dir/probe.cpp" -o "$building/probe.exe" -lshell32 ||
            harness_fail "could not build the probe"
        "${cxx[@]}" -mwindows "$harness_dir/testwin.cpp" -o "$building/testwin.exe" ||
            harness_fail "could not build the test program"
        # No display while the prefix is made: nothing may open a window.
        (unset DISPLAY; export WINEPREFIX="$building/prefix"
            wineboot -i >"$building/wineboot.log" 2>&1 && wineserver -w) ||
            { cat "$building/wineboot.log" >&2; harness_fail "could not make the Wine prefix"; }
        # Programs and libraries make up nearly all of the prefix's 1.3 GB and are only read:
        # made read-only, they are shared by hard links between the copies (a write would
        # fail rather than reach the template).
        find "$building/prefix" -type f \( -iname '*.dll' -o -iname '*.exe' -o -iname '*.drv' \
            -o -iname '*.sys' -o -iname '*.acm' -o -iname '*.ocx' -o -iname '*.cpl' \
            -o -iname '*.tlb' -o -iname '*.ax' -o -iname '*.ttf' \) -exec chmod a-w {} +
        touch "$building/ready"
        rm -rf "$template"
        mv "$building" "$template"
    ) 9>"$template.lock"
    [ -f "$template/ready" ] || harness_fail "no template at $template"
}

harness_template_remove() {
    local template=$1
    (
        flock 9
        rm -rf "$template" "$template.building"
    ) 9>"$template.lock"
    rm -f "$template.lock"
}

# --- one test's session --------------------------------------------------------------------
harness_begin() {
    harness_template=$(realpath -m "$1")
    harness_template_make "$harness_template"
    harness_need_tools Xvfb xdotool xwd xwininfo convert
    harness_work=$(mktemp -d "${TMPDIR:-/tmp}/mazewalk-wine.XXXXXX")
    trap harness_cleanup EXIT
    trap "exit 1" INT TERM HUP
}

harness_cleanup() {
    local status=$?
    # Every step runs whatever the one before it gave (a wineserver that has already gone
    # answers -k with a failure).
    set +e
    [ -n "$harness_pid" ] && kill "$harness_pid" 2>/dev/null
    if [ -n "$harness_prefix_dir" ]; then
        WINEPREFIX=$harness_prefix_dir wineserver -k 2>/dev/null
        WINEPREFIX=$harness_prefix_dir timeout 10 wineserver -w 2>/dev/null
    fi
    x11_stop
    wait 2>/dev/null
    if [ -n "$harness_work" ]; then
        if [ -n "${KEEP_E2E:-}" ]; then
            harness_say "files kept in $harness_work"
        else
            rm -rf "$harness_work"
        fi
    fi
    return $status
}

harness_xvfb() {
    x11_start "$harness_work" 1024x768 "$1"
    harness_xvfb_pid=$x11_xvfb_pid
}

# A copy of the template's prefix. At 8 bits Wine gives exact colours only when it draws
# through the server and with a colour map of its own, read when the session starts, so the
# two X11 driver values go into the registry file before anything runs in the prefix.
harness_prefix() {
    local depth=$1
    harness_prefix_dir="$harness_work/prefix"
    # Read-only files are shared with the template, every other file is copied.
    cp -al "$harness_template/prefix" "$harness_prefix_dir"
    local file
    while IFS= read -r -d '' file; do
        cp -a --remove-destination "$harness_template/prefix/${file#"$harness_prefix_dir"/}" "$file"
    done < <(find "$harness_prefix_dir" -type f -perm -u+w -print0)
    export WINEPREFIX=$harness_prefix_dir
    if [ "$depth" = 8 ]; then
        printf '\n[Software\\\\Wine\\\\X11 Driver] %s\n"ClientSideGraphics"="N"\n"PrivateColorMap"="Y"\n' \
            "$(date +%s)" >>"$harness_prefix_dir/user.reg"
    fi
}

# Runs a program to its end in the session; its exit status is wine's.
harness_run() { wine "$@"; }

harness_launch() {
    local dir=$1
    shift
    (cd "$dir" && exec wine "$@") >"$harness_work/program.log" 2>&1 &
    harness_pid=$!
}

harness_program_log() { cat "$harness_work/program.log" >&2 2>/dev/null || true; }

harness_running() { [ -n "$harness_pid" ] && kill -0 "$harness_pid" 2>/dev/null; }

# The probe's answer, without the carriage returns of Windows console output. The probe waits
# at most the time its arguments give (20 s at the longest); a Wine start that hangs on a busy
# machine is cut off after 60 s and the probe run once more, so that a stuck helper process
# cannot hold a test until its own time limit.
harness_probe() {
    local out status attempt
    for attempt in 1 2; do
        status=0
        out=$(timeout 60 wine "$harness_template/probe.exe" "$@") || status=$?
        [ "$status" = 124 ] || break
        harness_say "the probe did not answer in 60 s (attempt $attempt)" >&2
    done
    [ -z "$out" ] || printf '%s\n' "$out" | tr -d '\r'
    return "$status"
}

# Waits up to SECONDS (default 60) for the visible window of the class and title; sets hw_hwnd,
# the client origin on the screen hw_x hw_y, the client size hw_w hw_h and hw_active.
harness_window() {
    local cls=$1 title=$2 seconds=${3:-60} line
    line=$(harness_probe window "$cls" "$title" $((seconds * 1000))) || {
        harness_probe list >&2 || true
        harness_program_log
        harness_fail "no window \"$title\" of class \"$cls\" appeared in $seconds s"
    }
    read -r _ hw_hwnd hw_x hw_y hw_w hw_h hw_active <<<"$line"
    hw_class=$cls hw_title=$title
}

# Waits until the window is the foreground window: only then has it realised its palette.
harness_wait_active() {
    local seconds=${1:-60} _
    for _ in $(seq $((seconds * 4))); do
        harness_window "$hw_class" "$hw_title" 5
        [ "$hw_active" = 1 ] && return 0
        sleep 0.25
    done
    harness_fail "the window \"$hw_title\" did not become active in $seconds s"
}

# The client area as PNG. xwd reads the X window with that window's own colour map, which is
# Wine's private one at 8 bits (a shot of the root would use the default map); the X window
# also holds the frame, so the client area is cut out at its offset.
harness_shoot() {
    local out=$1 xid info ax ay
    xid=$(xdotool search --onlyvisible --name "^${hw_title}\$" | head -n 1)
    [ -n "$xid" ] || harness_fail "no X window titled \"$hw_title\""
    info=$(xwininfo -id "$xid")
    ax=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    ay=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    x11_shoot "$xid" "$out" -crop "${hw_w}x${hw_h}+$((hw_x - ax))+$((hw_y - ay))" +repage
}

harness_differ() { x11_differ "$1" "$2"; }

# Each try first checks that the program still runs; the last difference is left in
# harness_count (and x11_count).
harness_alive() { harness_running || { harness_program_log; harness_fail "the program ended early"; }; }
harness_match() {
    local status=0
    x11_match "$1" "$2" "${3:-60}" harness_shoot || status=$?
    harness_count=$x11_count
    return $status
}
harness_changes() {
    local status=0
    x11_changes "$1" "$2" "$3" "${4:-60}" harness_shoot || status=$?
    harness_count=$x11_count
    return $status
}

# Pointer to client position (x, y) of the window.
harness_move() { x11_move $((hw_x + $1)) $((hw_y + $2)); }
harness_click() { xdotool click "$1"; }

# Waits up to SECONDS for the program to end; sets harness_status to its exit status.
harness_wait_exit() {
    local seconds=$1 _
    for _ in $(seq $((seconds * 10))); do
        harness_running || break
        sleep 0.1
    done
    harness_running && harness_fail "the program still runs after $seconds s"
    harness_status=0
    wait "$harness_pid" || harness_status=$?
    harness_pid=""
}

# After WHAT (a click, a closing), within 60 s: exit status 0 and no window of the class and
# title left (those of the last harness_window unless given).
harness_ends_with_zero() {
    local cls=${2:-${hw_class:-}} title=${3:-${hw_title:-}}
    harness_wait_exit 60
    [ "$harness_status" = 0 ] ||
        { harness_program_log; harness_fail "$1 ended the program with status $harness_status"; }
    harness_probe window "$cls" "$title" 0 >/dev/null &&
        harness_fail "the window is still there after $1"
    harness_say "$1 ended the program with exit status 0"
}
