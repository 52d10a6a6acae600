#!/usr/bin/env bash
# install_after_run.sh -- `cmake --install` of an sdl tree in which only the program was built,
# as `make run` leaves it: the install copies nothing and names the build that makes the rest;
# after that build the same install, under a prefix of its own, installs every file.
#
# Usage: install_after_run.sh SOURCE_DIR WORK_DIR   (WORK_DIR is made afresh; JOBS sets jobs)
set -uo pipefail
source=$(realpath "$1") work=$(realpath -m "$2")
jobs=${JOBS:-2}
fail() {
    echo "install_after_run: FAILED: $*" >&2
    exit 1
}

rm -rf "$work"
tree=$work/tree prefix=$work/prefix
cmake -S "$source" -B "$tree" -G Ninja -DMAZEWALK_CONFIG=sdl -DCMAKE_BUILD_TYPE=Release \
    >"$work.log" 2>&1 || { cat "$work.log" >&2; fail "configuring failed"; }
# What tools/run-walk builds.
cmake --build "$tree" -j "$jobs" --target mazewalk >"$work.log" 2>&1 ||
    { cat "$work.log" >&2; fail "building the program failed"; }

out=$(cmake --install "$tree" --prefix "$prefix" 2>&1) && fail "the install succeeded: $out"
[ -z "$(find "$prefix" -type f 2>/dev/null)" ] ||
    fail "the failed install copied $(cd "$prefix" && find . -type f | tr '\n' ' ')"
grep -q "mazewalk: nothing installed" <<<"$out" && grep -q "man/mazewalk.6.gz" <<<"$out" ||
    fail "the install does not say what is missing: $out"
# The command it names, joined again where CMake wrapped the message.
build=$(tr -s ' \n' ' ' <<<"$out" | grep -o "Build them first: cmake --build [^ ]* --target [^ ]*")
[ -n "$build" ] || fail "the install does not name the build to run: $out"
echo "install_after_run: refused, copying nothing: $build"
${build#Build them first: } -j "$jobs" >"$work.log" 2>&1 ||
    { cat "$work.log" >&2; fail "${build#Build them first: } failed"; }

cmake --install "$tree" --prefix "$prefix" >"$work.log" 2>&1 ||
    { cat "$work.log" >&2; fail "the install after that build failed"; }
for file in bin/mazewalk bin/mazewalk-picture share/man/man6/mazewalk.6.gz \
    share/man/man1/mazewalk-picture.1.gz share/mazewalk/image.mur \
    share/doc/mazewalk/changelog.gz share/applications/mazewalk.desktop; do
    [ -s "$prefix/$file" ] || fail "the install lacks $file"
done
rm -f "$work.log"
echo "install_after_run: passed"
