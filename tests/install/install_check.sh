#!/usr/bin/env bash
# install_check.sh -- `make install` as a user gets it: staged into a DESTDIR, checked file by
# file, placed where it was built for (as a package manager would), and then run from a folder
# that has nothing of mazewalk in it: the runner must draw the build tree's title frame; moved
# to another prefix, the runner must still draw it and the window program must show that title
# screen, picture and all, in an X server of its own.
#
# Usage: install_check.sh SOURCE_DIR WORK_DIR VERSION
#   WORK_DIR holds the install's build trees (kept between runs) and the installed files.
set -euo pipefail
source "$(dirname "$(realpath "$0")")/../support/x11.sh"
x11_name=install_check
source=$(realpath "$1") work=$(realpath -m "$2") version=$3

x11_need_tools Xvfb xdotool xwd convert compare man

prefix=$work/usr stage=$work/stage elsewhere=$work/elsewhere
x11_begin "$work"
rm -rf "$stage" "$prefix" "$elsewhere" "$work/frames"

DESTDIR=$stage JOBS=${JOBS:-2} "$source/packaging/install" "$prefix" "$work/build" ||
    x11_fail "packaging/install failed"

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
    x11_fail "the staged files differ from the list:
$(diff <(sed "s|^|${prefix#/}/|" <<<"$expected") <(echo "$found") || true)"
echo "install_check: $(wc -l <<<"$expected") files staged under DESTDIR$prefix"

staged=$stage$prefix
for s in 16 22 24 32 48 64 128 256; do
    size=$(identify -format '%wx%h' "$staged/share/icons/hicolor/${s}x$s/apps/mazewalk.png")
    [ "$size" = "${s}x$s" ] || x11_fail "the ${s}x$s icon is $size"
done
grep -qx 'Exec=mazewalk --error-box' "$staged/share/applications/mazewalk.desktop" &&
    grep -qx 'Icon=mazewalk' "$staged/share/applications/mazewalk.desktop" ||
    x11_fail "the desktop entry does not start mazewalk with its icon"

# --- placed where the programs were built to find their files -------------------------------
mv "$staged" "$prefix"
for program in mazewalk mazewalk-headless mazewalk-picture; do
    out=$("$prefix/bin/$program" --version) || x11_fail "$program --version failed"
    [ "${out%%$'\n'*}" = "$program $version" ] ||
        x11_fail "$program --version says \"${out%%$'\n'*}\", not \"$program $version\""
done
# Every option a program's --help lists is in its man page.
for page in mazewalk.6 mazewalk-headless.1 mazewalk-picture.1; do
    program=${page%.*}
    text=$(MANWIDTH=200 man -l "$prefix/share/man/man${page##*.}/$page.gz" 2>/dev/null)
    for option in $("$prefix/bin/$program" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
        grep -q -- "$option" <<<"$text" || x11_fail "the man page $page lacks $option"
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
    x11_fail "the build tree's runner failed"
mkdir "$elsewhere"
(cd "$elsewhere" && "$prefix/bin/mazewalk-headless" --script "$work/title.script" \
    --digests "$work/installed.digests") || x11_fail "the installed runner failed"
title_built=$(sed -n 300p "$work/built.digests")
title_installed=$(sed -n 300p "$work/installed.digests")
[ -n "$title_built" ] || x11_fail "the build tree's runner drew no frame 300"
[ "$title_installed" = "$title_built" ] ||
    x11_fail "the installed runner's title frame ($title_installed) is not the build tree's" \
        "($title_built): it did not find its picture from $elsewhere"
[ -z "$(ls -A "$elsewhere")" ] || x11_fail "the runner left files in the folder it ran in"
echo "install_check: the installed runner draws the build tree's title frame from $elsewhere"

# --- moved to another prefix: the programs find their picture relative to themselves ---------
moved=$work/moved/opt
rm -rf "$work/moved"
mkdir -p "$work/moved"
mv "$prefix" "$moved"
(cd "$elsewhere" && "$moved/bin/mazewalk-headless" --script "$work/title.script" \
    --digests "$work/moved.digests") || x11_fail "the moved runner failed"
[ "$(sed -n 300p "$work/moved.digests")" = "$title_built" ] ||
    x11_fail "the runner moved to $moved does not draw the build tree's title frame"
echo "install_check: moved to $moved, the runner still finds its picture"

# --- the moved window program, from the same folder, in an X server of its own --------------
x11_start "$work" 1280x1024 24
x11_launch "$elsewhere" "$moved/bin/mazewalk"
x11_window "Maze Walk" || x11_program_fail "no window titled \"Maze Walk\" appeared"
window=$x11_id zoom=$((x11_w / 320))
[ "$zoom" -ge 1 ] && [ "$x11_w" -eq $((320 * zoom)) ] && [ "$x11_h" -eq $((200 * zoom)) ] ||
    x11_fail "the window is ${x11_w}x$x11_h, no whole zoom of 320x200"
x11_point "$window" $((px * zoom + zoom / 2)) $((py * zoom + zoom / 2))
convert "$work/frames/frame-000299.png" -sample $((zoom * 100))% "png24:$work/expected.png"
running() {
    x11_running "the program ended before its title screen matched (did it find its picture" \
        "from $elsewhere, moved to $moved?)"
}
x11_check=running
shoot() { x11_shoot "$window" "$1"; }
x11_match "$work/expected.png" "$work/window.png" 60 shoot ||
    x11_fail "the installed program's title screen differs from the runner's in $x11_count pixels"
echo "install_check: the moved window program shows the title screen with its picture"
