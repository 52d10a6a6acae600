#!/usr/bin/env bash
# icons_check.sh -- the committed icons are the walk's own frame: packaging/make-icons, run
# with this tree's runner, draws each size again, and it must match the committed one (a
# tolerance of a few levels per channel, for another ImageMagick's resampling).
#
# Usage: icons_check.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source=$(realpath "$1") build=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$source/packaging/make-icons" "$build" "$work" >/dev/null
for size in 16 22 24 32 48 64 128 256; do
    committed=$source/assets/icons/mazewalk-$size.png
    [ -f "$committed" ] || { echo "icons_check: FAILED: no $committed" >&2; exit 1; }
    differ=$(compare -metric AE -fuzz 3% "$committed" "$work/mazewalk-$size.png" null: 2>&1 |
        cut -d' ' -f1 || true)
    [ "$differ" = 0 ] || {
        echo "icons_check: FAILED: the ${size}x$size icon differs from the frame's in" \
            "$differ pixels (packaging/make-icons redraws them)" >&2
        exit 1
    }
done
echo "icons_check: every icon matches the runner's frame of packaging/icon.script"
