#!/usr/bin/env bash
# Builds and runs every benchmark (tests/bench), printing their figures.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
for b in "${BUILD_DIR:-build}"/tests/bench_*; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    QT_QPA_PLATFORM=offscreen "$b" "$@"
done
