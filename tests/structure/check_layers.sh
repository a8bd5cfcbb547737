#!/usr/bin/env bash
# Checks the layer order of src/LAYERS: every #include "folder/..." of a file in src/ names its own
# layer or a lower one, and every folder of src/ has its place in the order. Also keeps each source file
# within the size a reader takes in at once.
# Usage: check_layers.sh <src folder>
set -euo pipefail
src=${1:?usage: check_layers.sh <src folder>}
max_lines=450

layers=()
while IFS= read -r line; do
    line=${line%%#*}
    line=$(echo "$line" | tr -d '[:space:]')
    [ -n "$line" ] && layers+=("$line")
done <"$src/LAYERS"
if [ ${#layers[@]} -eq 0 ]; then
    echo "$src/LAYERS names no layer" >&2
    exit 1
fi

order=$(printf '%s\n' "${layers[@]}")
problems=$(
    cd "$src"
    find . \( -name '*.h' -o -name '*.cpp' \) -type f | sed 's#^\./##' | LC_ALL=C sort |
        while IFS= read -r rel; do
            awk -v rel="$rel" -v order="$order" -v max="$max_lines" '
                BEGIN {
                    n = split(order, names, "\n")
                    for (i = 1; i <= n; i++) rank[names[i]] = i
                    first = rel; sub(/\/.*/, "", first)
                    own = (first in rank) ? rank[first] : 0
                    if (!own) printf "%s: its folder \"%s\" is not in LAYERS\n", rel, first
                }
                own && match($0, /^[ \t]*#[ \t]*include[ \t]*"[^"]+"/) {
                    inc = substr($0, RSTART, RLENGTH); sub(/^[^"]*"/, "", inc); sub(/"$/, "", inc)
                    top = inc; sub(/\/.*/, "", top)
                    if (!(top in rank))
                        printf "%s:%d: includes \"%s\", which is in no layer of LAYERS\n", rel, FNR, inc
                    else if (rank[top] > own)
                        printf "%s:%d: includes \"%s\": layer %s is above %s\n", rel, FNR, inc, top, first
                }
                END { if (FNR > max) printf "%s: %d lines (at most %d); split it by concern\n", rel, FNR, max }
            ' "$rel"
        done
)
if [ -n "$problems" ]; then
    echo "$problems"
    echo "structure: $(echo "$problems" | wc -l) problem(s); the layer order is in $src/LAYERS" >&2
    exit 1
fi
echo "structure: every include of src/ keeps the order $(echo "$order" | paste -sd' ' | sed 's/ / -> /g')"
