#!/usr/bin/env bash
# Installs what is needed, builds, lays out a demo installation in ./demo and starts the program.
# An existing demo keeps its database, user list and settings.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR"
cmake --install "$BUILD_DIR" --prefix "$PWD/demo"
exec "$PWD/demo/bin/sokutoku"
