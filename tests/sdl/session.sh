# session.sh -- the SDL end-to-end scripts' common part: their arguments, the reference runner,
# and the program's window in an Xvfb of its own. Sourced after ../support/x11.sh.
#   sdl_begin MAZEWALK ASSETS_DIR REFERENCE_TREE SCREEN_W SCREEN_H
#       sets exe assets W H, work (x11_work) and the runner (x11_runner) of the headless
#       build tree REFERENCE_TREE of the same screen size
#   sdl_window ARGS...   starts the program with ARGS in ASSETS_DIR; sets window and zoom
#   sdl_window_found     the same once the program is launched (x11_start, x11_launch)
#   point X Y            pointer on the middle of virtual pixel (X, Y)
#   sdl_shoot FILE, sdl_signature FILE   the window at one pixel a virtual pixel; its signature
#   sdl_still NAME [BEFORE [MESSAGE]]    a photograph once the picture stands still (sdl_shots)
#   sdl_replay_shows REC the recording replayed: each of sdl_shots among its frames, in order

sdl_begin() {
    exe=$(realpath "$1") assets=$(realpath "$2") reference_tree=$3 W=$4 H=$5
    x11_need_tools Xvfb xdotool xwd convert compare identify
    [ -x "$exe" ] || x11_fail "no program at $exe"
    [ -f "$assets/image.mur" ] || x11_fail "no default picture at $assets/image.mur"
    x11_begin
    work=$x11_work
    x11_runner "$reference_tree"
}

sdl_window() {
    x11_start "$work" 1600x1200 24
    x11_launch "$assets" "$exe" "$@"
    sdl_window_found
}

# The window must be a whole zoom of the virtual screen.
sdl_window_found() {
    x11_window "Maze Walk" || x11_program_fail "no window titled \"Maze Walk\" appeared"
    window=$x11_id
    [ $((x11_w % W)) -eq 0 ] && [ $((x11_w / W * H)) -eq "$x11_h" ] ||
        x11_fail "window ${x11_w}x$x11_h is not a whole zoom of ${W}x$H"
    zoom=$((x11_w / W))
    echo "$x11_name: window ${x11_w}x$x11_h, zoom $zoom, display $DISPLAY"
}

point() { x11_point "$window" $(($1 * zoom + zoom / 2)) $(($2 * zoom + zoom / 2)); }

sdl_shoot() { x11_shoot "$window" "$1" -sample $((100 / zoom))%; }
sdl_signature() { identify -format '%#' "$1"; }

# Photographs the window as $work/NAME-a.png once its picture stands still: two screenshots
# 0.3 s apart agree. With BEFORE, the name of an earlier photograph, the picture must also
# differ from it: what was done since must have shown (MESSAGE says what did not). On a busy
# machine the program may take a while to get there, so both are waited for (30 tries) rather
# than taken from the first pair that agrees. The names go to sdl_shots, in order.
sdl_shots=()
sdl_still() {
    local name=$1 before=${2:-} a b old=""
    [ -z "$before" ] || old=$(sdl_signature "$work/$before-a.png")
    for _ in $(seq 30); do
        x11_running
        sdl_shoot "$work/$name-a.png"
        sleep 0.3
        sdl_shoot "$work/$name-b.png"
        a=$(sdl_signature "$work/$name-a.png") b=$(sdl_signature "$work/$name-b.png")
        if [ "$a" = "$b" ] && [ "$a" != "$old" ]; then
            sdl_shots+=("$name")
            return 0
        fi
    done
    [ -z "$old" ] || [ "$a" != "$old" ] || x11_fail "${3:-the window still shows the $before for the $name}"
    x11_fail "the window did not stand still for the $name"
}

# Replays the recording REC in the headless runner into $work/frames (as frames, PNG), then
# finds each photograph of sdl_shots among its frames, each after the one before: a replay
# that ran one step differently stands elsewhere in the maze and shows none of the later ones.
# The runner is stopped past two files a presentation the recording spans, and a few more.
# awk reads the frames' list itself: a pipeline whose reader stops at the first match (grep
# -m1) can end its writer with a broken pipe, and pipefail would take that for a miss.
sdl_replay_shows() {
    local rec=$1 recorded from=1 name sig at
    mkdir "$work/frames"
    recorded=$(awk '$1 == "frame" { n += NF > 1 ? $2 : 1 } END { print n + 1 }' "$rec")
    (cd "$assets" && x11_bounded $((2 * recorded + 10)) "$work/frames" \
        "$x11_runner" --script "$rec" --frames "$work/frames" --png) \
        >"$work/runner.log" 2>&1 || { cat "$work/runner.log" >&2; x11_fail "the replay failed"; }
    frames=("$work"/frames/frame-*.png)
    identify -format '%#\n' "${frames[@]}" >"$work/frames.sig"
    echo "$x11_name: the replay painted ${#frames[@]} frames"
    for name in "${sdl_shots[@]}"; do
        sig=$(sdl_signature "$work/$name-a.png")
        at=$(awk -v from="$from" -v sig="$sig" 'NR >= from && $0 == sig { print NR; exit }' \
            "$work/frames.sig")
        [ -n "$at" ] || x11_fail "the replay never shows the window's $name (after frame $((from - 1)))"
        echo "$x11_name: the window's $name is the replay's frame $((at - 1))"
        from=$((at + 1))
    done
}
