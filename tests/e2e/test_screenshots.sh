#!/usr/bin/env bash
# The README's pictures can be made: the screenshot run passes and writes all four small PNG files, the
# sign-in window, the quiz window, the chooser and its year calendar. They are honest: whole windows (the
# quiz window as tall as the screen lets it be, its clock showing), an installation where a learner's would
# be rather than a temporary folder (where the machine can make a private mount).
set -euo pipefail
BUILD=$(cd "$1" && pwd)
SRC=$(cd "$2" && pwd)
OUT=$(mktemp -d /tmp/sokutoku-shots.XXXXXX)
trap 'rm -rf "$OUT"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

E2E_ARTIFACTS="$BUILD/e2e-artifacts/test_screenshots" bash "$SRC/tests/e2e/screenshots.sh" "$BUILD" "$SRC" "$OUT" \
    >"$OUT/run.log" 2>&1 || { cat "$OUT/run.log"; fail "the screenshot run failed"; }
# A learner's place needs a private mount, and a build and checkout outside /home (which it covers).
if unshare --user --map-root-user --mount true 2>/dev/null && [[ "$BUILD/" != /home/* && "$SRC/" != /home/* ]]; then
    grep -q 'data root /home/hanako/sokutoku$' "$OUT/run.log" || { cat "$OUT/run.log"; fail "the data root is not a learner's"; }
fi
expected="signin quiz chooser chooser-calendar"
for name in $expected; do
    f="$OUT/$name.png"
    [ -f "$f" ] || fail "no $name.png"
    head -c 8 "$f" | od -An -tx1 | grep -q '89 50 4e 47 0d 0a 1a 0a' || fail "$name.png is no PNG"
    size=$(stat -c %s "$f")
    [ "$size" -lt 61440 ] || fail "$name.png is $size bytes"
    [ "$(identify -format %k "$f")" -le 64 ] || fail "$name.png has more than 64 colours"
done
if [ -f "$OUT/quiz.png" ]; then
    # The whole quiz window: frame and all, taller than any crop of its page.
    read -r w h < <(identify -format '%w %h\n' "$OUT/quiz.png")
    [ "$h" -ge 800 ] && [ "$w" -ge 500 ] || fail "quiz.png is ${w}x$h, not the whole window"
    # Its clock ("10 秒") beside the file button, below the frame's title bar.
    [ "$(convert "$OUT/quiz.png" -crop 40x14+165+29 +repage -colorspace Gray -format '%[fx:minima<0.5]' info:)" = 1 ] ||
        fail "quiz.png shows no clock"
fi
echo "PASS test_screenshots ($expected)"
