#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test (unit, window, end-to-end).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure --timeout 600 -j "$jobs"
