#!/usr/bin/env bash
# install_check.sh -- `make install` as a user gets it: staged into a DESTDIR, checked file by
# file, placed where it was built for (as a package manager would), and then run from a folder
# that has nothing of mazewalk in it: the runner must draw the build tree's title frame, and
# the window program must show that title screen, picture and all, in an X server of its own.
#
# Usage: install_check.sh SOURCE_DIR WORK_DIR VERSION
#   WORK_DIR holds the install's build trees (kept between runs) and the installed files.
set -euo pipefail
source=$(realpath "$1") work=$(realpath -m "$2") version=$3

fail() {
    echo "install_check: FAILED: $*" >&2
    exit 1
}
for tool in Xvfb xdotool xwd convert compare man; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/install-deps installs it)"
done

prefix=$work/usr stage=$work/stage elsewhere=$work/elsewhere
xvfb_pid="" program_pid=""
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap cleanup EXIT
trap "exit 1" INT TERM
rm -rf "$stage" "$prefix" "$elsewhere" "$work/frames"
mkdir -p "$work"

DESTDIR=$stage JOBS=${JOBS:-2} "$source/packaging/install" "$prefix" "$work/build" ||
    fail "packaging/install failed"

# --- the staged files: exactly these, nothing outside the prefix ----------------------------
expected="bin/mazewalk
bin/mazewalk-headless
bin/mazewalk-picture
share/applications/mazewalk.desktop
share/doc/mazewalk/LICENSE
share/doc/mazewalk/NOTICES
share/doc/mazewalk/changelog.gz
share/doc/mazewalk/copyright
$(for s in 16 22 24 32 48 64 128 256; do echo "share/icons/hicolor/${s}x$s/apps/mazewalk.png"; done)
share/man/man1/mazewalk-headless.1.gz
share/man/man1/mazewalk-picture.1.gz
share/man/man6/mazewalk.6.gz
share/mazewalk/image.mur"
expected=$(sort <<<"$expected")
found=$(cd "$stage" && find . -type f -printf '%P\n' | sort)
[ "$found" = "$(sed "s|^|${prefix#/}/|" <<<"$expected")" ] ||
    fail "the staged files differ from the list:
$(diff <(sed "s|^|${prefix#/}/|" <<<"$expected") <(echo "$found") || true)"
echo "install_check: $(wc -l <<<"$expected") files staged under DESTDIR$prefix"

staged=$stage$prefix
for s in 16 22 24 32 48 64 128 256; do
    size=$(identify -format '%wx%h' "$staged/share/icons/hicolor/${s}x$s/apps/mazewalk.png")
    [ "$size" = "${s}x$s" ] || fail "the ${s}x$s icon is $size"
done
grep -qx 'Exec=mazewalk' "$staged/share/applications/mazewalk.desktop" &&
    grep -qx 'Icon=mazewalk' "$staged/share/applications/mazewalk.desktop" ||
    fail "the desktop entry does not start mazewalk with its icon"

# --- placed where the programs were built to find their files -------------------------------
mv "$staged" "$prefix"
for program in mazewalk mazewalk-headless mazewalk-picture; do
    out=$("$prefix/bin/$program" --version) || fail "$program --version failed"
    [ "${out%%$'\n'*}" = "$program $version" ] ||
        fail "$program --version says \"${out%%$'\n'*}\", not \"$program $version\""
done
# Every option a program's --help lists is in its man page.
for page in mazewalk.6 mazewalk-headless.1 mazewalk-picture.1; do
    program=${page%.*}
    text=$(MANWIDTH=200 man -l "$prefix/share/man/man${page##*.}/$page.gz" 2>/dev/null)
    for option in $("$prefix/bin/$program" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
        grep -q -- "$option" <<<"$text" || fail "the man page $page lacks $option"
    done
done
echo "install_check: --version and the man pages agree with the installed programs"

# --- the runner, from an unrelated folder, against the build tree's ------------------------
# The title screen with the pointer on virtual pixel (px, py) of the 320x200 screen.
px=100 py=60
printf 'move %d %d\nframe 300\nclose\n' $px $py >"$work/title.script"
built=$work/build/install-headless
(cd "$built/assets" && ../tools/headless/mazewalk-headless --script "$work/title.script" \
    --digests "$work/built.digests" --frames "$work/frames" --png) ||
    fail "the build tree's runner failed"
mkdir "$elsewhere"
(cd "$elsewhere" && "$prefix/bin/mazewalk-headless" --script "$work/title.script" \
    --digests "$work/installed.digests") || fail "the installed runner failed"
title_built=$(sed -n 300p "$work/built.digests")
title_installed=$(sed -n 300p "$work/installed.digests")
[ -n "$title_built" ] || fail "the build tree's runner drew no frame 300"
[ "$title_installed" = "$title_built" ] ||
    fail "the installed runner's title frame ($title_installed) is not the build tree's" \
        "($title_built): it did not find its picture from $elsewhere"
[ -z "$(ls -A "$elsewhere")" ] || fail "the runner left files in the folder it ran in"
echo "install_check: the installed runner draws the build tree's title frame from $elsewhere"

# --- the window program, from the same folder, in an X server of its own --------------------
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb gave no display number"
export DISPLAY=":$(head -n 1 "$work/display")"
unset WAYLAND_DISPLAY
(cd "$elsewhere" && exec "$prefix/bin/mazewalk") >"$work/program.log" 2>&1 &
program_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Maze Walk$') ||
    { cat "$work/program.log" >&2; fail "no window titled \"Maze Walk\" appeared"; }
window=${window%%$'\n'*}
eval "$(xdotool getwindowgeometry --shell "$window")" # WIDTH, HEIGHT
zoom=$((WIDTH / 320))
[ "$zoom" -ge 1 ] && [ "$WIDTH" -eq $((320 * zoom)) ] && [ "$HEIGHT" -eq $((200 * zoom)) ] ||
    fail "the window is ${WIDTH}x$HEIGHT, no whole zoom of 320x200"
xdotool mousemove --window "$window" $((px * zoom + zoom / 2)) $((py * zoom + zoom / 2))
convert "$work/frames/frame-000299.png" -sample $((zoom * 100))% "png24:$work/expected.png"
count=unknown
for _ in $(seq 40); do
    sleep 0.25
    kill -0 "$program_pid" 2>/dev/null ||
        { cat "$work/program.log" >&2; fail "the program ended before its title screen matched" \
            "(did it find its picture from $elsewhere?)"; }
    xwd -silent -id "$window" | convert xwd:- "png:$work/window.png"
    count=$(compare -metric AE "$work/expected.png" "$work/window.png" null: 2>&1 | cut -d' ' -f1 ||
        true)
    [ "$count" = 0 ] && break
done
[ "$count" = 0 ] ||
    fail "the installed program's title screen differs from the runner's in $count pixels"
echo "install_check: the installed window program shows the title screen with its picture"
