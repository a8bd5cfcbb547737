#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz, clang with AddressSanitizer and UndefinedBehaviorSanitizer)
# in $FUZZ_BUILD_DIR (default build-fuzz) and runs every target at once for FUZZ_SECONDS seconds each
# (default 60), starting from its seeds in tests/fuzz/corpus/<name>/. FUZZ_SECONDS=0 only runs the seeds.
# Exits non-zero when a target crashes or breaks an invariant; the input that did it is printed (base64)
# and kept under $FUZZ_BUILD_DIR/fuzz-artifacts (emptied at each run). FUZZ_SEED replays a run's seed (printed at the start).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

B=${FUZZ_BUILD_DIR:-build-fuzz}
secs=${FUZZ_SECONDS:-60}
seed=${FUZZ_SEED:-$(od -An -N2 -tu2 /dev/urandom | tr -d ' ')}
only=${FUZZ_TARGETS:-}

echo "== fuzz: building the targets in $B (clang, ASan + UBSan)"
mkdir -p "$B"
cmake -S . -B "$B" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSOKUTOKU_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >"$B/configure.log" 2>&1 || {
    cat "$B/configure.log"
    exit 1
}
rm -f "$B/configure.log"
cmake --build "$B" --target fuzz_targets

B=$(cd "$B" && pwd)
work="$B/fuzz-run"
rm -rf "$work" "$B/fuzz-artifacts"
mkdir -p "$work/tmp" "$B/fuzz-artifacts" "$B/fuzz-corpus"
# The targets' own files go to a folder of this run, removed afterwards.
export TMPDIR="$work/tmp"
export ASAN_OPTIONS="abort_on_error=0:detect_leaks=1:symbolize=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export QT_QPA_PLATFORM=offscreen

names=()
for src in tests/fuzz/fuzz_*.cpp; do
    n=$(basename "$src" .cpp)
    n=${n#fuzz_}
    if [ -n "$only" ] && ! grep -qw "$n" <<<"$only"; then continue; fi
    names+=("$n")
done

echo "== fuzz: ${#names[@]} targets, ${secs}s each, all at once, seed $seed (FUZZ_SEED=$seed replays it)"
pids=()
i=0
for n in "${names[@]}"; do
    seeds="tests/fuzz/corpus/$n"
    [ -d "$seeds" ] || { echo "fuzz: no seeds in $seeds" >&2; exit 1; }
    # New inputs go to a corpus of the build folder; the seeds in the tree stay as they are.
    mkdir -p "$B/fuzz-corpus/$n"
    if [ "$secs" -gt 0 ]; then
        limit=(-max_total_time="$secs")
    else
        limit=(-runs=0)
    fi
    "$B/tests/fuzz/fuzz_$n" "${limit[@]}" -seed=$((seed + i)) -timeout=20 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$B/fuzz-artifacts/$n-" \
        "$B/fuzz-corpus/$n" "$seeds" >"$work/$n.log" 2>&1 &
    pids+=($!)
    i=$((i + 1))
done

failed=()
for idx in "${!names[@]}"; do
    n=${names[$idx]}
    rc=0
    wait "${pids[$idx]}" || rc=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$n.log" | tail -n1)
    cov=$(grep -o 'cov: [0-9]*' "$work/$n.log" | tail -n1 || true)
    if [ "$rc" -eq 0 ]; then
        printf '   %-10s ok      %8s runs  %s\n' "$n" "${runs:-?}" "${cov:-}"
    else
        printf '   %-10s FAILED  (exit %s)\n' "$n" "$rc"
        failed+=("$n")
    fi
done

for n in "${failed[@]}"; do
    echo
    echo "== fuzz: $n failed; the end of its log:"
    tail -n 60 "$work/$n.log"
    for a in "$B/fuzz-artifacts/$n-"*; do
        [ -f "$a" ] || continue
        echo "-- input $a (base64; replay: base64 -d > in && $B/tests/fuzz/fuzz_$n in):"
        base64 -w 76 "$a" | head -n 40
    done
done
rm -rf "$work/tmp"
if [ ${#failed[@]} -gt 0 ]; then
    echo "== fuzz: FAILED: ${failed[*]}"
    exit 1
fi
echo "== fuzz: all targets passed"
