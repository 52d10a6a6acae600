#!/usr/bin/env bash
# outputs_test.sh -- every desktop program refuses an output that is one of its inputs, before
# it writes anything: the window's --record, the runner's --gif, --digests and --frames, the
# converter's OUT. The same file by another path, through a link, or not made yet counts.
#
# Usage: outputs_test.sh MAZEWALK RUNNER PICTURE_TOOL DEFAULT_PICTURE
set -uo pipefail
source "$(dirname "$(realpath "$0")")/../support/checks.sh"

mazewalk=$(realpath "$1")
runner=$(realpath "$2")
tool=$(realpath "$3")
default_picture=$(realpath "$4")
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
checks_begin outputs_test

# Each case: the folder's input files, then the command; the program is taken from the first
# word. A program that does not refuse would walk: the timeout ends the window's walk.
quick=$'frame 2\nrdown\nframe 10\n'
cases=(
    "mazewalk --record wall.mur wall.mur"
    "mazewalk --record ./sub/../wall.mur wall.mur"
    "mazewalk --record link.rec wall.mur"
    "mazewalk --record image.mur"
    "mazewalk --record missing.mur missing.mur"
    "runner --script s.script --gif wall.gif wall.gif"
    "runner --script s.script --gif link.rec wall.mur"
    "runner --script s.script --digests wall.mur wall.mur"
    "runner --script s.script --digests s.script wall.mur"
    "runner --script s.script --gif ./s.script"
    "runner --script s.script --digests image.mur"
    "runner --script noted.script --gif wall.mur"
    "runner --script frames/frame-000000.pgm --frames frames wall.mur"
    "runner --script s.script --frames frames --png frames/frame-000003.png"
    "runner --script s.script --digests missing.mur missing.mur"
    "picture wall.mur wall.mur"
    "picture wall.mur sub/../wall.mur"
    "picture wall.mur link.rec.mur"
)
for words in "${cases[@]}"; do
    folder=$work/case
    rm -rf "$folder"
    mkdir -p "$folder/sub" "$folder/frames"
    cp "$default_picture" "$folder/wall.mur"
    cp "$default_picture" "$folder/image.mur"
    printf 'GIF87a-like bytes' >"$folder/wall.gif"
    printf '%s' "$quick" >"$folder/s.script"
    printf '#@ picture wall.mur\n%s' "$quick" >"$folder/noted.script"
    printf '%s' "$quick" >"$folder/frames/frame-000000.pgm"
    cp "$default_picture" "$folder/frames/frame-000003.png"
    ln -s wall.mur "$folder/link.rec"
    ln -s wall.mur "$folder/link.rec.mur"
    (cd "$folder" && find . -type f -exec sha1sum {} + | sort >"$work/before")
    read -r program rest <<<"$words"
    case $program in
    mazewalk) exe=$mazewalk ;;
    runner) exe=$runner ;;
    picture) exe=$tool ;;
    esac
    # shellcheck disable=SC2086
    (cd "$folder" && exec timeout 120 "$exe" $rest) >/dev/null 2>"$work/stderr"
    status=$?
    errors=$(cat "$work/stderr")
    [ "$status" -eq 2 ] || fail "$words: status $status, wanted 2 ($errors)"
    [ "$(printf '%s\n' "$errors" | wc -l)" -eq 1 ] || fail "$words: not one line: $errors"
    (cd "$folder" && find . -type f -exec sha1sum {} + | sort >"$work/after")
    cmp -s "$work/before" "$work/after" ||
        fail "$words: the files changed: $(diff "$work/before" "$work/after" | tr '\n' ' ')"
done

# Outputs beside the inputs, not on them, still go through.
folder=$work/fine
mkdir -p "$folder"
cp "$default_picture" "$folder/wall.mur"
printf '%s' "$quick" >"$folder/s.script"
(cd "$folder" && "$runner" --script s.script --digests d.txt --frames frames wall.mur) ||
    fail "an output beside the inputs was refused"
(cd "$folder" && "$tool" wall.mur copy.mur) || fail "the converter refused another name"
cmp -s "$folder/wall.mur" "$folder/copy.mur" || fail "the copy differs"

checks_end
