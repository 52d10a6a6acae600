# session.sh -- the SDL end-to-end scripts' common part: their arguments, the reference runner,
# and the program's window in an Xvfb of its own. Sourced after ../support/x11.sh.
#   sdl_begin MAZEWALK ASSETS_DIR REFERENCE_TREE SCREEN_W SCREEN_H
#       sets exe assets W H, work (x11_work) and the runner (x11_runner) of the headless
#       build tree REFERENCE_TREE of the same screen size
#   sdl_window ARGS...   starts the program with ARGS in ASSETS_DIR; sets window and zoom
#   point X Y            pointer on the middle of virtual pixel (X, Y)

sdl_begin() {
    exe=$(realpath "$1") assets=$(realpath "$2") reference_tree=$3 W=$4 H=$5
    x11_need_tools Xvfb xdotool xwd convert compare identify
    [ -x "$exe" ] || x11_fail "no program at $exe"
    [ -f "$assets/image.mur" ] || x11_fail "no default picture at $assets/image.mur"
    x11_begin
    work=$x11_work
    x11_runner "$reference_tree"
}

# The window must be a whole zoom of the virtual screen.
sdl_window() {
    x11_start "$work" 1600x1200 24
    x11_launch "$assets" "$exe" "$@"
    x11_window "Maze Walk" || x11_program_fail "no window titled \"Maze Walk\" appeared"
    window=$x11_id
    [ $((x11_w % W)) -eq 0 ] && [ $((x11_w / W * H)) -eq "$x11_h" ] ||
        x11_fail "window ${x11_w}x$x11_h is not a whole zoom of ${W}x$H"
    zoom=$((x11_w / W))
    echo "$x11_name: window ${x11_w}x$x11_h, zoom $zoom, display $DISPLAY"
}

point() { x11_point "$window" $(($1 * zoom + zoom / 2)) $(($2 * zoom + zoom / 2)); }
