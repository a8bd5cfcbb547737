#!/usr/bin/env bash
# The README's pictures can be made: the screenshot run passes and writes small PNG files, all four
# once the program goes on past sign-in to the chooser and the quiz window.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
SRC=$(cd "$2" && pwd)
OUT=$(mktemp -d /tmp/sokutoku-shots.XXXXXX)
trap 'rm -rf "$OUT"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

E2E_ARTIFACTS="$BUILD/e2e-artifacts/test_screenshots" bash "$SRC/tests/e2e/screenshots.sh" "$BUILD" "$SRC" "$OUT" ||
    fail "the screenshot run failed"
expected="signin"
if [ -f "$SRC/src/quiz/frmText.cpp" ] && [ -f "$SRC/src/chooser/frmFile.cpp" ]; then
    expected="signin quiz chooser chooser-calendar"
fi
for name in $expected; do
    f="$OUT/$name.png"
    [ -f "$f" ] || fail "no $name.png"
    head -c 8 "$f" | od -An -tx1 | grep -q '89 50 4e 47 0d 0a 1a 0a' || fail "$name.png is no PNG"
    size=$(stat -c %s "$f")
    [ "$size" -lt 61440 ] || fail "$name.png is $size bytes"
    [ "$(identify -format %k "$f")" -le 64 ] || fail "$name.png has more than 64 colours"
done
echo "PASS test_screenshots ($expected)"
