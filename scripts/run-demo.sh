#!/usr/bin/env bash
# Installs what building and running need (not the test tools), builds the program with what its
# installation needs (the database tool, the question-file converter, the sounds, the icon), lays out a
# demo installation in ./demo and starts the program.
# An existing demo keeps its database, user list, settings and question files.
set -euo pipefail
cd "$(dirname "$0")/.."
SOKUTOKU_DEPS=run bash scripts/build.sh sokutoku sokutoku-txtconv mkdb sounds icon
root="$PWD/demo"
cmake --install "${BUILD_DIR:-build}" --prefix "$root" >/dev/null
cat <<MSG
ソクトク is installed in $root
  Start it again:      $root/bin/sokutoku
  Question files:      $root/txt (Shift_JIS, phrases to learn in [ ])
  Menu entry for you:  install -D -m 644 "$root/share/applications/sokutoku.desktop" ~/.local/share/applications/sokutoku.desktop
MSG
exec "$root/bin/sokutoku"
