#!/usr/bin/env bash
# The layer check itself: it names the file, the line and the include of every upward include, a folder
# missing from the order and a file too long, and passes a tree that keeps the order.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

mkdir -p "$tmp/common" "$tmp/quiz/gui" "$tmp/extra"
cp "$src/LAYERS" "$tmp/LAYERS"
printf '#pragma once\n' >"$tmp/quiz/gui/Page.h"
printf '#pragma once\n#include "common/Text.h"\n' >"$tmp/quiz/Quiz.h"
printf '#pragma once\n' >"$tmp/common/Text.h"
printf '#include "quiz/gui/Page.h"\n' >"$tmp/main.cpp"
bash "$here/check_layers.sh" "$tmp" >"$tmp/out.txt" || { cat "$tmp/out.txt"; echo "a tree in order was refused"; exit 1; }

fail=0
expect()
{
    if ! grep -qF -- "$1" "$tmp/out.txt"; then
        echo "expected: $1"
        fail=1
    fi
}
printf '#pragma once\n\n#include "common/Text.h"\n#include "quiz/Quiz.h"\n' >"$tmp/common/Upward.h"
printf '#pragma once\n' >"$tmp/extra/Stray.h"
printf '#include "nowhere/X.h"\n' >"$tmp/common/Unknown.cpp"
seq 451 | sed 's#^#// #' >"$tmp/quiz/Long.cpp"
if bash "$here/check_layers.sh" "$tmp" >"$tmp/out.txt" 2>&1; then
    echo "an upward include passed"
    fail=1
fi
expect 'common/Upward.h:4: includes "quiz/Quiz.h": layer quiz is above common'
expect 'extra/Stray.h: its folder "extra" is not in LAYERS'
expect 'common/Unknown.cpp:1: includes "nowhere/X.h", which is in no layer of LAYERS'
expect 'quiz/Long.cpp: 451 lines (at most 450)'
if [ "$fail" -ne 0 ]; then
    cat "$tmp/out.txt"
    exit 1
fi
echo "the layer check names each problem"
