#!/usr/bin/env bash
# make_run_test.sh -- `make run` installs only the sdl build's packages and builds only the
# program (with its picture), honouring JOBS; `make help` and a wrong `make test-NAME` name the
# targets and configurations.
#
# Usage: make_run_test.sh SOURCE_DIR
set -uo pipefail

source=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "make_run_test: FAILED: $*" >&2
    failures=$((failures + 1))
}

# The run set: the sdl build and nothing of the workshop.
run_set=$("$source/tools/install-deps" --list run)
all_set=$("$source/tools/install-deps" --list all)
grep -qx libsdl2-dev <<<"$run_set" || fail "the run set lacks libsdl2-dev: $run_set"
for p in wine wine32:i386 mingw-w64 emscripten chromium libgtest-dev xvfb imagemagick; do
    grep -qx "$p" <<<"$run_set" && fail "the run set installs $p"
    grep -qx "$p" <<<"$all_set" || fail "the full set lacks $p"
done
for p in $run_set; do grep -qx "$p" <<<"$all_set" || fail "the full set lacks $p"; done
"$source/tools/install-deps" --list nosuch 2>/dev/null && fail "an unknown set was taken"

dry=$(make -s -n -C "$source" run JOBS=3 PICTURE=walls.gif)
grep -q "tools/install-deps run$" <<<"$dry" || fail "make run installs another set: $dry"
grep -q "^JOBS=3 tools/run-walk " <<<"$dry" || fail "make run does not pass JOBS: $dry"
# PICTURE reaches run-walk as one word, whatever blanks and quotes it holds: the command make
# would run is run with a run-walk that shows its words.
for picture in walls.gif "my wall.mur" "it's here.gif" ""; do
    line=$(make -s -n -C "$source" run JOBS=3 PICTURE="$picture" | grep "tools/run-walk")
    words=$(cd "$work" && mkdir -p tools && printf '#!/bin/sh\nprintf "<%%s>" "$@"\n' >tools/run-walk &&
        chmod +x tools/run-walk && bash -c "$line")
    [ "$words" = "<$picture>" ] || fail "make run PICTURE='$picture' gave run-walk $words ($line)"
done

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

help=$(make -s -C "$source" help)
for word in run test test-NAME web bench dist deps clean JOBS headless sdl win32-wing fuzz; do
    grep -qw -- "$word" <<<"$help" || fail "make help does not name $word"
done
wrong=$(make -s -C "$source" test-nosuch 2>&1) && fail "make test-nosuch succeeded"
grep -q "headless-asan" <<<"$wrong" && grep -q "nosuch" <<<"$wrong" ||
    fail "make test-nosuch does not name the valid ones: $wrong"

[ "$failures" -eq 0 ] || exit 1
echo "make_run_test: passed"
