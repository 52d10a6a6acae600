#!/usr/bin/env bash
# make_run_test.sh -- each target installs only its own set of packages (`make run` the sdl
# build's, `make install` no Wine, MinGW, Emscripten or Chromium), `make run` builds only the
# program (with its picture), honouring JOBS; `make help` names the targets the README names, and
# a wrong `make test-NAME` the configurations.
#
# Usage: make_run_test.sh SOURCE_DIR
set -uo pipefail
source "$(dirname "$(realpath "$0")")/../support/checks.sh"

source=$(realpath "$1")
checks_begin make_run_test

# Each target installs its own set before anything else. check_set TARGET SET NEEDS REFUSED:
# the set must hold the packages NEEDS (what the target builds needs them) and none of REFUSED
# (what only other targets or the tests need), and be part of the full set.
all_set=$("$source/tools/install-deps" --list all)
check_set() {
    local target=$1 set=$2 needs=$3 refused=$4 dry first asked list p
    dry=$(make -s -n -C "$source" "$target" 2>&1)
    first=$(head -n 1 <<<"$dry")
    [ "$first" = "tools/install-deps $set" ] ||
        fail "make $target does not start by installing the $set set: $first"
    asked=$(grep '^tools/install-deps' <<<"$dry" | sort -u)
    [ "$asked" = "tools/install-deps $set" ] || fail "make $target asks for other sets too: $asked"
    list=$("$source/tools/install-deps" --list "$set") || { fail "no set $set"; return; }
    for p in $needs; do
        grep -qx -- "$p" <<<"$list" || fail "the $set set of make $target lacks $p"
    done
    for p in $refused; do
        grep -qx -- "$p" <<<"$list" && fail "the $set set of make $target installs $p"
    done
    for p in $list; do grep -qx -- "$p" <<<"$all_set" || fail "the full set lacks $set's $p"; done
}
windows="wine wine64 wine32:i386 mingw-w64"
check_set run run "cmake g++ python3 libsdl2-dev" \
    "$windows emscripten chromium libgtest-dev xvfb imagemagick libimagequant-dev"
check_set picture picture "cmake g++ libpng-dev libgif-dev libstb-dev libimagequant-dev" \
    "$windows emscripten chromium libsdl2-dev dpkg-dev"
check_set install install \
    "libsdl2-dev libpng-dev libgif-dev libstb-dev libimagequant-dev dpkg-dev file" \
    "$windows emscripten node-acorn chromium libgtest-dev xvfb lintian"
check_set deb install "" ""
check_set web web "cmake g++ emscripten node-acorn libstb-dev dpkg-dev python3" \
    "$windows chromium libsdl2-dev"
check_set dist dist "cmake g++ mingw-w64 zip" "wine wine32:i386 emscripten chromium libsdl2-dev"
check_set deps all "$windows chromium libgtest-dev libbenchmark-dev xvfb lintian clang" ""
for target in test bench screenshots; do check_set $target all "" ""; done
"$source/tools/install-deps" --list nosuch 2>/dev/null && fail "an unknown set was taken"

dry=$(make -s -n -C "$source" run JOBS=3 PICTURE=walls.gif)
grep -q "^JOBS=3 tools/run-walk " <<<"$dry" || fail "make run does not pass JOBS: $dry"
# PICTURE reaches run-walk as one word, whatever blanks and quotes it holds: the command make
# would run is run with a run-walk that shows its words.
for picture in walls.gif "my wall.mur" "it's here.gif" ""; do
    line=$(make -s -n -C "$source" run JOBS=3 PICTURE="$picture" | grep "tools/run-walk")
    words=$(cd "$work" && mkdir -p tools &&
        printf '#!/bin/sh\nprintf "<%%s>" "$@"\n' >tools/run-walk &&
        chmod +x tools/run-walk && bash -c "$line")
    [ "$words" = "<$picture>" ] || fail "make run PICTURE='$picture' gave run-walk $words ($line)"
done

# make picture builds the converter and nothing else.
dry=$(make -s -n -C "$source" picture JOBS=3)
built=$(grep '^cmake --build' <<<"$dry")
[ "$built" = "cmake --build --preset headless -j 3 --target mazewalk-picture" ] ||
    fail "make picture builds more than the converter: $dry"

# run-walk in a copy of its folder, with a cmake that logs its words and builds a program that
# says where it runs.
mkdir -p "$work/root/tools" "$work/bin" "$work/here"
cp "$source/tools/run-walk" "$work/root/tools/"
cat >"$work/bin/cmake" <<FAKE
#!/usr/bin/env bash
echo "cmake \$*" >>"$work/cmake.log"
mkdir -p "$work/root/build/sdl/kernel/sdl"
printf '#!/bin/sh\necho "ran in \$(pwd) with \$*" >>"$work/cmake.log"\n' >"$work/root/build/sdl/kernel/sdl/mazewalk"
chmod +x "$work/root/build/sdl/kernel/sdl/mazewalk"
FAKE
chmod +x "$work/bin/cmake"
(cd "$work/here" && PATH="$work/bin:$PATH" DISPLAY=:99 JOBS=3 "$work/root/tools/run-walk" walls.gif) ||
    fail "run-walk failed"
log=$(cat "$work/cmake.log")
grep -qx "cmake --build --preset sdl -j 3 --target mazewalk" <<<"$log" ||
    fail "run-walk builds more than the program, or ignores JOBS: $log"
grep -qx "ran in $work/here with walls.gif" <<<"$log" ||
    fail "the program did not run in the caller's folder with the picture as given: $log"

# make help names every target the README names, and the configurations test-NAME takes.
help=$(make -s -C "$source" help)
readme_targets=$(grep -oE '\bmake [a-z][a-z0-9-]*' "$source/README.md" | cut -d' ' -f2 | sort -u)
[ -n "$readme_targets" ] || fail "the README names no make target"
for target in $readme_targets; do
    case $target in test-*) word=${target#test-} ;; *) word=$target ;; esac
    grep -qw -- "$word" <<<"$help" || fail "make help does not name $target, which the README names"
done
for word in test-NAME JOBS headless sdl win32-wing fuzz; do
    grep -qw -- "$word" <<<"$help" || fail "make help does not name $word"
done
wrong=$(make -s -C "$source" test-nosuch 2>&1) && fail "make test-nosuch succeeded"
grep -q "headless-asan" <<<"$wrong" && grep -q "nosuch" <<<"$wrong" ||
    fail "make test-nosuch does not name the valid ones: $wrong"

checks_end
