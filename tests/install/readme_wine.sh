#!/usr/bin/env bash
# readme_wine.sh -- the README's lines for running a palette build under Wine, run as written
# (taken from README.md) in a home folder of their own: the window "Maze Walk" must appear on
# the 8-bit Xvfb they start, the two settings must land in the prefix the lines name, and the
# default prefix (~/.wine) must not be made or touched.
#
# Usage: readme_wine.sh SOURCE_DIR MAZEWALK_EXE PICTURE VERSION
# The lines name display :5; they run in mount, network and process namespaces of their own
# (a private /tmp for the X server's lock and sockets and the Wine server's), so that they meet
# no other X server, and every process they leave behind ends with the namespace. What the test
# was handed (the README, the program, the picture, this script) may itself lie under /tmp,
# which the private /tmp hides: it is copied into the namespace's /tmp first.
set -euo pipefail
source=$(realpath "$1") exe=$(realpath "$2") picture=$(realpath "$3") version=$4

fail() {
    echo "readme_wine: FAILED: $*" >&2
    exit 1
}

if [ "${README_WINE_INSIDE:-}" != 1 ]; then
    command -v unshare >/dev/null || fail "unshare is missing (util-linux)"
    handed=$(mktemp -d)
    trap 'rm -rf "$handed"' EXIT
    cp "$0" "$handed/readme_wine.sh"
    cp "$source/README.md" "$handed/README.md"
    cp "$exe" "$handed/$(basename "$exe")"
    cp "$picture" "$handed/$(basename "$picture")"
    # Without root, a user namespace lends the rights to mount the private /tmp. The X server
    # compiles its keymap into /var/lib/xkb under a name made of the display number: another
    # test's server that picked :5 itself would write the same file, so that folder is private
    # too. The copies are taken from the working folder, which the mount over /tmp leaves
    # reachable as ".".
    as_root=()
    [ "$(id -u)" = 0 ] || as_root=(--user --map-root-user)
    status=0
    (cd "$handed" && README_WINE_INSIDE=1 exec unshare "${as_root[@]}" --mount --net --pid \
        --fork --mount-proc bash -c 'mount -t tmpfs tmpfs /tmp &&
            { [ ! -d /var/lib/xkb ] || mount -t tmpfs tmpfs /var/lib/xkb; } &&
            mkdir /tmp/handed && cp -a . /tmp/handed && cd /tmp/handed &&
            exec bash readme_wine.sh /tmp/handed "/tmp/handed/$0" "/tmp/handed/$1" "$2"' \
        "$(basename "$exe")" "$(basename "$picture")" "$version") || status=$?
    exit "$status"
fi
for tool in Xvfb xdotool wine; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/install-deps installs it)"
done

# --- the lines as README.md has them: the sh block after "**Under Wine on Linux**" -----------
lines=$(awk '/^\*\*Under Wine on Linux\*\*/ { found = 1 }
             found && /^```sh$/ { inside = 1; next }
             inside && /^```$/ { exit }
             inside { print }' "$source/README.md")
[ -n "$lines" ] || fail "README.md has no sh block after **Under Wine on Linux**"
grep -q '^export WINEPREFIX=' <<<"$lines" || fail "the README's lines set no WINEPREFIX of their own"
printf '%s\n' "$lines" | sed 's/^/readme_wine:   /'

# --- where a user runs them: a home of their own, in the folder the zip unpacked into --------
work=$(mktemp -d)
home=$work/home
mkdir -p "$home" "$work/unzipped/mazewalk-$version-windows/win32-wing"
cp "$exe" "$picture" "$work/unzipped/mazewalk-$version-windows/win32-wing/"
printf '%s\n' "$lines" >"$work/lines.sh"
(cd "$work/unzipped" && exec env -i HOME="$home" PATH="$PATH" USER="${USER:-root}" \
    bash -e "$work/lines.sh") >"$work/lines.log" 2>&1 &
lines_pid=$!

# The lines make a fresh Wine prefix first, which a busy machine can take minutes over.
export DISPLAY=:5
window=""
for _ in $(seq 600); do
    if ! kill -0 "$lines_pid" 2>/dev/null; then
        status=0
        wait "$lines_pid" || status=$?
        cat "$work/lines.log" >&2
        fail "the lines ended (status $status) before the window appeared"
    fi
    window=$(xdotool search --onlyvisible --name '^Maze Walk$' 2>/dev/null || true)
    [ -n "$window" ] && break
    sleep 0.5
done
[ -n "$window" ] || { cat "$work/lines.log" >&2; fail "no window \"Maze Walk\" on :5 in 300 s"; }
window=${window%%$'\n'*}
eval "$(xdotool getwindowgeometry --shell "$window")" # WIDTH, HEIGHT
[ "${WIDTH}x$HEIGHT" = 320x200 ] || fail "the window is ${WIDTH}x$HEIGHT, not 320x200"
depth=$(xdpyinfo 2>/dev/null | awk '/depth of root window/ { print $5 }')
[ "$depth" = 8 ] || fail "the lines' X display has depth $depth, not 8"
echo "readme_wine: the window \"Maze Walk\" (320x200) is on the 8-bit display :5"

# --- the prefix: the README's own, with both settings; the default one left alone ------------
prefix=$home/.wine-mazewalk
[ -f "$prefix/user.reg" ] || fail "no Wine prefix at $prefix"
[ ! -e "$home/.wine" ] || fail "the lines made or changed the default prefix ~/.wine"
for setting in '"ClientSideGraphics"="N"' '"PrivateColorMap"="Y"'; do
    grep -qF "$setting" "$prefix/user.reg" || fail "$prefix lacks $setting"
done
echo "readme_wine: both X11 driver settings are in ~/.wine-mazewalk; ~/.wine does not exist"

# --- the right button on the title screen ends the program with status 0 ---------------------
# The window can show before the title screen waits for a button (the picture loads first), and
# a click that comes before that can be lost (seen on a loaded machine): click again every 5 s.
status=0
for try in $(seq 240); do
    if (( try % 10 == 1 )); then
        xdotool mousemove --window "$window" 160 100 click --window "$window" 3 2>/dev/null || true
    fi
    kill -0 "$lines_pid" 2>/dev/null || break
    sleep 0.5
done
kill -0 "$lines_pid" 2>/dev/null && fail "the program did not end after the right button"
wait "$lines_pid" || status=$?
[ "$status" = 0 ] || { cat "$work/lines.log" >&2; fail "the lines ended with status $status"; }
echo "readme_wine: the right button ended the program, status 0"
