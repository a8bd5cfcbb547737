#!/usr/bin/env bash
# Regenerates the README's pictures in docs/img from the installed program under a private X server
# (the end-to-end harness): builds what they need, then takes them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh sokutoku sokutoku-txtconv mkdb sounds icon logread
bash tests/e2e/screenshots.sh "${BUILD_DIR:-build}" . docs/img
ls -l docs/img
