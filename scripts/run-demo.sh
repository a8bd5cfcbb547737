#!/usr/bin/env bash
# Installs what is needed, builds, lays out a demo installation in ./demo and starts the program.
# An existing demo keeps its database, user list and settings.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cmake --install "${BUILD_DIR:-build}" --prefix "$PWD/demo"
exec "$PWD/demo/bin/sokutoku"
