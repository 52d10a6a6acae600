#!/usr/bin/env bash
# dist_check.sh -- the release zip as a user gets it: one folder named with the version, its
# notices and text, its layout against the Windows configurations of
# config/configurations.cmake, then programs run from the unzipped folders.
#
# Usage: dist_check.sh ZIP TEMPLATE SOURCE_DIR [NAME ...]
#   ZIP       the zip tools/make-dist wrote; TEMPLATE the Wine template (harness.sh)
#   NAME      the folders whose program is run (default: every folder)
# Each program runs from its own folder in an Xvfb and a Wine prefix of its own: its window
# must appear with its title, class and client size, and closing it must end the program with
# exit status 0. Palette builds run on an 8-bit display, the plain-GDI and true-colour builds on
# a 24-bit one.
set -euo pipefail
harness_lib="$(dirname "$(realpath "$0")")/../support/wine/harness.sh"
source "$harness_lib"
harness_name=dist_check

zip=$(realpath "$1") template=$(realpath -m "$2") source=$(realpath "$3")
shift 3
[ -f "$zip" ] || harness_fail "no zip at $zip"

work=$(mktemp -d "${TMPDIR:-/tmp}/mazewalk-dist.XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 -m zipfile -e "$zip" "$work/dist" || harness_fail "could not unzip $zip"

# name W H zoom pages backend of every Windows configuration, in the zip's order.
mapfile -t configurations < <("$source/tools/windows-configurations" "$source")
[ ${#configurations[@]} -gt 0 ] || harness_fail "no Windows configuration in the list"
version=$(sed -n 's/^project(mazewalk VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")

# --- the layout: one folder named with the version, holding the notices, the text on which
# build to pick and exactly one folder per configuration, each with exactly its files --------
top=mazewalk-$version-windows
found_top=$(cd "$work/dist" && find . -mindepth 1 -maxdepth 1 -printf '%P\n' | sort)
[ "$found_top" = "$top" ] || harness_fail "the zip unpacks into [$(echo $found_top)], not [$top]"
dist=$work/dist/$top
expected_folders=$(for line in "${configurations[@]}"; do echo "${line%% *}"; done | sort)
expected_entries=$(printf '%s\n' $expected_folders LICENSE.txt NOTICES.txt README.txt | sort)
found_entries=$(cd "$dist" && find . -mindepth 1 -maxdepth 1 -printf '%P\n' | sort)
[ "$found_entries" = "$expected_entries" ] ||
    harness_fail "$top holds [$(echo $found_entries)], not [$(echo $expected_entries)]"
for notice in LICENSE NOTICES; do
    cmp -s <(tr -d '\r' <"$dist/$notice.txt") "$source/$notice" &&
        grep -q $'\r$' "$dist/$notice.txt" ||
        harness_fail "$notice.txt is not the repository's $notice with Windows line ends"
done
readme=$(tr -d '\r' <"$dist/README.txt")
# Every text reads in a window of 92 columns, as Notepad opens it.
long=$(cd "$dist" && find . -name README.txt -exec awk '{ sub(/\r$/, "") }
    length($0) > 92 { printf "%s:%d (%d characters) ", FILENAME, FNR, length($0) }' {} +)
[ -z "$long" ] || harness_fail "lines longer than 92 characters: $long"
grep -q $'\r$' "$dist/README.txt" || harness_fail "README.txt lacks Windows line ends"
for name in $expected_folders; do
    grep -q "^  $name " <<<"$readme" || harness_fail "README.txt does not offer $name"
done
# The first configuration is the true-colour build: the zip's first folder, and the one the
# text recommends for today's Windows.
read -r first _ _ _ _ first_backend <<<"${configurations[0]}"
[ "$first_backend" = truecolour ] ||
    harness_fail "the first Windows configuration, $first, is no true-colour build"
zip_first=$(python3 -c 'import sys, zipfile
names = zipfile.ZipFile(sys.argv[1]).namelist()
print(next(n.split("/")[1] for n in names if n.count("/") >= 2))' "$zip")
[ "$zip_first" = "$first" ] || harness_fail "the zip's first folder is $zip_first, not $first"
grep -q "^On today's Windows, with a true-colour display, take $first:" <<<"$readme" &&
    grep -q "^displays the others refuse\." <<<"$readme" &&
    grep -q "^  $first .*for today's Windows" <<<"$readme" ||
    harness_fail "README.txt does not recommend $first for today's Windows"
grep -q "^  win16-gdi .*runs on any display" <<<"$readme" &&
    grep -q '"Reduced color mode"' <<<"$readme" && grep -q '"8-bit (256)"' <<<"$readme" &&
    grep -q 'export WINEPREFIX=' <<<"$readme" && grep -q 'x8 &$' <<<"$readme" ||
    harness_fail "README.txt does not say which build runs anywhere and how the others get 256" \
        "colours on Windows and under Wine (in a prefix of their own)"

declare -A size_of pages_of backend_of
for line in "${configurations[@]}"; do
    read -r name W H zoom pages backend <<<"$line"
    dir=$dist/$name
    files="README.txt mazewalk.exe"
    [ "$pages" = gdi ] || files="README.txt image.mur mazewalk.exe"
    found=$(cd "$dir" && find . -mindepth 1 -printf '%P\n' | sort | tr '\n' ' ')
    [ "$found" = "$files " ] || harness_fail "$name holds [${found% }], not [$files]"
    [ "$(head -c 2 "$dir/mazewalk.exe")" = MZ ] || harness_fail "$name/mazewalk.exe is no program"
    # Shipped without debug information.
    sections=$(i686-w64-mingw32-objdump -h "$dir/mazewalk.exe" |
        awk '$1 ~ /^[0-9]+$/ {print $2}') || harness_fail "objdump cannot read $name/mazewalk.exe"
    grep -q '^\.text$' <<<"$sections" || harness_fail "$name/mazewalk.exe lists no .text: $sections"
    debug=$(grep -E '^\.z?debug' <<<"$sections" | tr '\n' ' ' || true)
    [ -z "$debug" ] || harness_fail "$name/mazewalk.exe carries debug sections: $debug"
    grep -q $'\r$' "$dir/README.txt" || harness_fail "$name/README.txt lacks Windows line ends"
    grep -q "Maze Walk ($name)" "$dir/README.txt" || harness_fail "$name/README.txt names no build"
    if [ "$backend" = truecolour ]; then
        grep -q "Alt+Enter" "$dir/README.txt" && grep -q "Escape" "$dir/README.txt" ||
            harness_fail "$name/README.txt does not give the keys"
    elif [ "$pages" != gdi ]; then
        grep -q '"Reduced color mode"' "$dir/README.txt" &&
            grep -q '"8-bit (256)"' "$dir/README.txt" ||
            harness_fail "$name/README.txt does not give the 256-colour setting"
    fi
    if [ "$pages" != gdi ]; then
        # A raw picture: big-endian width and height, a 768-byte palette, the pixels.
        python3 - "$dir/image.mur" <<'PY' || harness_fail "$name/image.mur is no raw picture"
import sys
data = open(sys.argv[1], "rb").read()
w, h = int.from_bytes(data[0:2], "big"), int.from_bytes(data[2:4], "big")
sys.exit(0 if w and h and len(data) == 4 + 768 + w * h else 1)
PY
    fi
    if [ "$zoom" = 1 ] || [ "$pages" = gdi ]; then size_of[$name]="$W x $H"; else
        size_of[$name]="$((W * zoom)) x $((H * zoom))"
    fi
    pages_of[$name]=$pages backend_of[$name]=$backend
done
harness_say "the zip holds a folder for each of: $(echo $expected_folders)"

# --- each program on its own ----------------------------------------------------------------
[ $# -gt 0 ] || set -- $expected_folders
for name in "$@"; do
    [ -n "${pages_of[$name]:-}" ] || harness_fail "no folder $name in the zip"
    if [ "${pages_of[$name]}" = gdi ]; then
        depth=24 cls=OutputWClass title="Nom fenêtre"
    elif [ "${backend_of[$name]}" = truecolour ]; then
        depth=24 cls=MazeWalkWClass title="Maze Walk"
    else
        depth=8 cls=MazeWalkWClass title="Maze Walk"
    fi
    # A session of its own, in a subshell whose exit runs the harness's clean-up.
    (
        harness_name="dist_check $name"
        harness_begin "$template"
        harness_xvfb "$depth"
        harness_prefix "$depth"
        harness_launch "$dist/$name" mazewalk.exe
        harness_window "$cls" "$title"
        [ "$hw_w x $hw_h" = "${size_of[$name]}" ] ||
            harness_fail "client area ${hw_w}x$hw_h, not ${size_of[$name]// /}"
        harness_probe close "$cls" "$title" >/dev/null || harness_fail "could not close"
        harness_wait_exit 60
        [ "$harness_status" = 0 ] ||
            { harness_program_log; harness_fail "closing it gave exit status $harness_status"; }
        harness_say "window \"$title\" of class $cls, client ${hw_w}x$hw_h; closed, exit status 0"
    )
done
