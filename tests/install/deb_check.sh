#!/usr/bin/env bash
# deb_check.sh -- `make deb`'s package: its file list, the run-time libraries its metadata
# names, its notices, and lintian with no error.
#
# Usage: deb_check.sh SOURCE_DIR WORK_DIR VERSION   (WORK_DIR keeps the package's build trees)
set -euo pipefail
source=$(realpath "$1") work=$(realpath -m "$2") version=$3

fail() {
    echo "deb_check: FAILED: $*" >&2
    exit 1
}
for tool in dpkg-deb lintian; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/install-deps installs it)"
done
mkdir -p "$work"
rm -f "$work"/*.deb
JOBS=${JOBS:-2} "$source/packaging/deb" "$work" || fail "packaging/deb failed"
deb=$(ls "$work"/mazewalk_"$version"_*.deb 2>/dev/null) || fail "no mazewalk_${version}_*.deb"

# --- the files, owned by root, under /usr -----------------------------------------------------
expected="usr/bin/mazewalk
usr/bin/mazewalk-headless
usr/bin/mazewalk-picture
usr/share/applications/mazewalk.desktop
usr/share/doc/mazewalk/LICENSE
usr/share/doc/mazewalk/NOTICES
usr/share/doc/mazewalk/changelog.gz
usr/share/doc/mazewalk/copyright
$(for s in 16 22 24 32 48 64 128 256; do echo "usr/share/icons/hicolor/${s}x$s/apps/mazewalk.png"; done)
usr/share/man/man1/mazewalk-headless.1.gz
usr/share/man/man1/mazewalk-picture.1.gz
usr/share/man/man6/mazewalk.6.gz
usr/share/mazewalk/image.mur"
listing=$(dpkg-deb -c "$deb")
found=$(awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' <<<"$listing" | sort)
[ "$found" = "$(sort <<<"$expected")" ] ||
    fail "the package's files differ from the list:
$(diff <(sort <<<"$expected") <(echo "$found") || true)"
awk '$2 != "root/root" { exit 1 }' <<<"$listing" || fail "a file is not owned by root"
echo "deb_check: $(wc -l <<<"$found") files in $(basename "$deb")"

# --- the metadata: the run-time libraries of the three programs -------------------------------
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2-2.0-0 libpng16-16 libgif7 libimagequant0 libc6; do
    grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"

# --- the notices and the licence travel with the package ---------------------------------------
unpacked=$work/unpacked
rm -rf "$unpacked"
dpkg-deb -x "$deb" "$unpacked"
cmp -s "$unpacked/usr/share/doc/mazewalk/LICENSE" "$source/LICENSE" ||
    fail "the package's LICENSE is not the repository's"
grep -q "GPL-3+" "$unpacked/usr/share/doc/mazewalk/copyright" &&
    grep -q "libimagequant" "$unpacked/usr/share/doc/mazewalk/NOTICES" ||
    fail "the package does not say that mazewalk-picture is under the GPL"
echo "deb_check: Depends: $depends"

# --- lintian ---------------------------------------------------------------------------------
status=0
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || status=$?
sed -i '/running with root privileges/d' "$work/lintian.log"
[ "$status" = 0 ] || { cat "$work/lintian.log" >&2; fail "lintian reports errors (status $status)"; }
echo "deb_check: lintian reports no error"
cat "$work/lintian.log"
