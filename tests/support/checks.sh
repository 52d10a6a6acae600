# checks.sh -- what the scripts that go on checking past a failure share: a temporary folder and
# a count of the failures. Sourced by bash scripts (set -uo pipefail).
#   checks_begin NAME   work (a new temporary folder, removed on exit) and failures (0)
#   fail MESSAGE...     says "NAME: FAILED: MESSAGE" on stderr and counts one failure
#   checks_end          exits 1 after any failure, else says "NAME: passed"

checks_begin() {
    checks_name=$1
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    failures=0
}

fail() {
    echo "$checks_name: FAILED: $*" >&2
    failures=$((failures + 1))
}

checks_end() {
    [ "$failures" -eq 0 ] || exit 1
    echo "$checks_name: passed"
}
