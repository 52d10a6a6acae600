#!/usr/bin/env bash
# program_test.sh -- the program as a user starts it, on SDL's offscreen driver: what a picture
# that never loads reports, where the default picture is found, what the recording notes and
# which command lines are refused.
#
# Usage: program_test.sh MAZEWALK BOX_STAND_IN
#   BOX_STAND_IN  a library that stands in for SDL's message box (box_stand_in.c)
set -uo pipefail
source "$(dirname "$(realpath "$0")")/../support/checks.sh"

exe=$(realpath "$1") box_stand_in=$(realpath "$2")
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
checks_begin program_test

# Runs the program in the folder $work/$2 with the remaining words until it ends by itself.
# A walk that opened is closed as the desktop would (SIGTERM, the window's close) once the
# shell command $1 (run in that folder) succeeds: what the case waits for has happened. Both
# are waited for until a generous deadline, never for a fixed time, as a busy machine may take
# long to start the program. Sets status and errors.
run_until() {
    local until=$1 folder=$work/$2 end=$((SECONDS + 60)) late=""
    shift 2
    mkdir -p "$folder"
    : >"$work/stderr"
    if [ "${1:-}" = prlimit ]; then
        (cd "$folder" && exec "$@") 2>"$work/stderr" &
    else
        (cd "$folder" && exec "$exe" "$@") 2>"$work/stderr" &
    fi
    local pid=$!
    while kill -0 "$pid" 2>/dev/null; do
        if [ -n "$until" ] && (cd "$folder" && eval "$until"); then
            break
        fi
        [ "$SECONDS" -lt "$end" ] || { late=1; break; }
        sleep 0.1
    done
    kill -TERM "$pid" 2>/dev/null
    wait "$pid"
    status=$?
    errors=$(cat "$work/stderr")
    [ -z "$late" ] || errors="$errors (closed after 60 s of waiting)"
}
run() { run_until "" "$@"; }

expect() { # NAME WANTED_STATUS WANTED_STDERR_START
    [ "$status" -eq "$2" ] || fail "$1: status $status, wanted $2 ($errors)"
    case "$errors" in
    "$3"*) ;;
    *) fail "$1: stderr '$errors', wanted it to start with '$3'" ;;
    esac
}

# A picture that is missing or refused: the console lines on stderr, status 1.
run plain nosuch.gif
expect "missing picture" 1 "mazewalk: nosuch.gif: can't find file"
printf 'GIF89a\0\0\0\0\0\0\0' >"$work/plain/new.gif"
run plain new.gif
expect "refused picture" 1 "mazewalk: new.gif: "

# A GIF89a is named as one that mazewalk-picture converts, on its own line after the decoder's.
[ "$(printf '%s\n' "$errors" | sed -n 2p)" = "mazewalk: new.gif: a GIF89a file, which mazewalk-picture converts into a picture the walk reads" ] ||
    fail "no converter hint for the GIF89a: $errors"

# --error-box: the same lines in a message box (the stand-in notes its text), and no box
# without the option; the status stays 1.
box() { # WORDS...: runs the program with the stand-in box, which writes to $work/box
    rm -f "$work/box"
    MAZEWALK_TEST_BOX=$work/box LD_PRELOAD=$box_stand_in run plain "$@"
}
box --error-box nosuch.gif
expect "missing picture, box" 1 "mazewalk: nosuch.gif: can't find file"
[ "$(cat "$work/box" 2>/dev/null)" = "$(printf 'title: Maze Walk\n%s' "$errors")" ] ||
    fail "the box does not show the lines: $(cat "$work/box" 2>/dev/null) / $errors"
box nosuch.gif
expect "missing picture, no box" 1 "mazewalk: nosuch.gif: can't find file"
[ ! -e "$work/box" ] || fail "a box without --error-box: $(cat "$work/box")"
box --error-box new.gif
grep -q "mazewalk-picture converts" "$work/box" || fail "the box has no converter hint: $(cat "$work/box")"

# No default picture anywhere (the program alone in a folder of its own): the names and the
# folders looked in, in the box too.
mkdir -p "$work/alone" "$work/nowhere"
cp "$exe" "$work/alone/mazewalk"
rm -f "$work/box"
(cd "$work/nowhere" && MAZEWALK_TEST_BOX=$work/box LD_PRELOAD=$box_stand_in "$work/alone/mazewalk" --error-box a.mur b.gif) 2>"$work/stderr"
status=$? errors=$(cat "$work/stderr")
expect "no default picture" 1 "mazewalk: tuerk009.gif: can't find file"
looked="mazewalk: no picture found: looked for image2.mur, image.mur and tuerk009.gif in ., $work/alone"
case "$(printf '%s\n' "$errors" | sed -n 2p)" in
"$looked"*) ;;
*) fail "the names and folders looked in are not said: $errors" ;;
esac
grep -qF "$looked" "$work/box" || fail "the box does not say where it looked: $(cat "$work/box")"

# From a folder without a picture the default is found beside the program, and the recording
# notes the default's own name, never the path it was found at.
run_until "grep -q '^frame' walk.rec" empty --record walk.rec
expect "default found beside the program" 0 ""
grep -qx '#@ picture image.mur' "$work/empty/walk.rec" || fail "no picture note: $(cat "$work/empty/walk.rec")"
# The current folder comes first: a broken image.mur here is taken, not the one beside.
printf 'broken' >"$work/plain/image.mur"
run plain
expect "current folder first" 1 "mazewalk: image.mur: "

# A recording whose writing fails mid-walk (the file-size limit, in bytes, just above its
# notes): the walk goes on, the file ends with its last whole line, the status is 1.
if command -v prlimit >/dev/null; then
    run_until "grep -q 'cannot write the recording' '$work/stderr'" empty \
        prlimit --fsize=195 "$exe" --record limited.rec
    expect "recording cut by a write error" 1 "mazewalk: cannot write the recording limited.rec: "
    [ "$(tail -c 1 "$work/empty/limited.rec" | od -An -c | tr -d ' ')" = '\n' ] ||
        fail "the cut recording does not end with a whole line: $(tail -c 20 "$work/empty/limited.rec")"
fi

# A name the note cannot carry as it stands is escaped, so it adds no line of its own.
run plain --record inject.rec -- $'image.mur\nclose'
expect "injected name" 1 "mazewalk: image.mur"
grep -qx '#@ picture image.mur\\x0aclose' "$work/plain/inject.rec" ||
    fail "name not escaped: $(cat "$work/plain/inject.rec")"
[ "$(grep -c '^close' "$work/plain/inject.rec")" -le 1 ] || fail "the name wrote a close line"

# A picture in a folder: the note names it by its own name, never by the folders it lay in.
# A name longer than the demo's 79 characters is handed over placed, and loads.
long=sub/$(printf 'l%.0s' $(seq 80))/wall.mur
mkdir -p "$work/folders/${long%/*}"
cp "$(dirname "$exe")/image.mur" "$work/folders/$long"
run folders --record own.rec -- "$long"
expect "long picture name" 0 ""
grep -qx '#@ picture wall.mur' "$work/folders/own.rec" || fail "note with folders: $(grep '^#@ picture' "$work/folders/own.rec")"

# Command lines refused before any window: status 2 and one line.
for words in "--scale" "--scale 0" "--scale x" "--record" "--bogus"; do
    # shellcheck disable=SC2086
    run refused $words
    [ "$status" -eq 2 ] || fail "'$words': status $status, wanted 2 ($errors)"
    [ "$(printf '%s\n' "$errors" | wc -l)" -eq 1 ] || fail "'$words': not one line: $errors"
done
run refused --record r.rec ''
[ "$status" -eq 2 ] || fail "blank picture name: status $status, wanted 2 ($errors)"

# --help: the keys and where the picture is looked for, on stdout with status 0.
help=$("$exe" --help) || fail "--help: status $?"
for words in Escape F11 Alt+Enter F12 "--scale N" --fullscreen "beside the program" "60 frames" \
    "arrow keys" "W A S D" Space Enter gamepad Start Back --error-box "two words or more"; do
    grep -q -- "$words" <<<"$help" || fail "--help does not say $words"
done

# An unknown option is quoted with its control bytes escaped.
run refused $'--\e]0;title\a'
case "$errors" in
*$'\e'* | *$'\a'*) fail "raw control bytes on the terminal: $errors" ;;
*'\x1b]0;title\x07'*) ;;
*) fail "the option is not quoted escaped: $errors" ;;
esac

checks_end
