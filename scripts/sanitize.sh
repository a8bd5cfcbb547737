#!/usr/bin/env bash
# Builds the unit and window tests once more with AddressSanitizer and UndefinedBehaviorSanitizer in
# $SANITIZE_BUILD_DIR (default build-sanitize) and runs them; the first report fails the run.
# "sanitize.sh --build TARGET…" only builds the targets named there (the monkey test's program).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

B=${SANITIZE_BUILD_DIR:-build-sanitize}
echo "== sanitize: building in $B (ASan + UBSan)"
mkdir -p "$B"
# Unoptimised: half the build time on two cores, and the checks need no optimisation.
cmake -S . -B "$B" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSOKUTOKU_SANITIZE=ON >"$B/configure.log" 2>&1 || {
    cat "$B/configure.log"
    exit 1
}
rm -f "$B/configure.log"
# Test discovery runs each test program, so the reports below also cover listing the tests.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# Leak checking stays on and needs no suppressions: Qt's one-time allocations are still reachable at exit.
if [ "${1:-}" = --build ]; then
    shift
    cmake --build "$B" --target "$@"
    exit 0
fi
# Everything: the tests use the tools (mkdb, logread) and install the program.
cmake --build "$B"

echo "== sanitize: running the unit and window tests"
jobs=$(nproc 2>/dev/null || echo 2)
if ! ctest --test-dir "$B" -L 'unit|gui' --output-on-failure --timeout 900 -j "$jobs"; then
    echo "== sanitize: FAILED"
    exit 1
fi
echo "== sanitize: all tests passed"
