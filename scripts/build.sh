#!/usr/bin/env bash
# Installs what is needed and builds into $BUILD_DIR (default: build): everything, or only the targets
# named as arguments (the demo builds just the program and what its installation needs).
# SOKUTOKU_DEPS names the package group to install (scripts/deps.sh: run, test or all; default all).
# With "run" the tests are left out of the build unless their packages are there already.
set -euo pipefail
cd "$(dirname "$0")/.."
deps=${SOKUTOKU_DEPS:-all}
bash scripts/deps.sh "$deps"
BUILD_DIR=${BUILD_DIR:-build}
testing=(-DBUILD_TESTING=ON)
if [ "$deps" = run ]; then
    if bash scripts/deps.sh --installed test; then
        testing=() # a developer's build folder keeps its tests
    else
        testing=(-DBUILD_TESTING=OFF)
    fi
fi
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${testing[@]}"
if [ "$#" -gt 0 ]; then
    cmake --build "$BUILD_DIR" --target "$@"
else
    cmake --build "$BUILD_DIR"
fi
