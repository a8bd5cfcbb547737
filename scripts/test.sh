#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test (unit, window, end-to-end); then the unit and
# window tests again under AddressSanitizer and UndefinedBehaviorSanitizer (scripts/sanitize.sh), and
# every fuzz target for a bounded time (scripts/fuzz.sh, FUZZ_SECONDS each, all at once); last the
# monkey test, the sanitized program driven by random events under Xvfb (scripts/monkey.sh, MONKEY_EVENTS).
# Each stage runs even when one before it failed; the exit status is non-zero when any failed.
# SOKUTOKU_SKIP="sanitize fuzz monkey" leaves stages out on a developer's machine (CI runs them all).
set -euo pipefail
cd "$(dirname "$0")/.."
skip=" ${SOKUTOKU_SKIP:-} "
failed=()
stage()
{
    local name=$1
    shift
    if [[ "$skip" == *" $name "* ]]; then
        echo "== test.sh: $name skipped (SOKUTOKU_SKIP)"
        return 0
    fi
    local t0=$SECONDS
    echo "== test.sh: $name"
    if "$@"; then
        echo "== test.sh: $name passed in $((SECONDS - t0)) s"
    else
        echo "== test.sh: $name FAILED after $((SECONDS - t0)) s"
        failed+=("$name")
    fi
}

suite()
{
    bash scripts/build.sh &&
        ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure --timeout 600 -j "$(nproc 2>/dev/null || echo 2)"
}

stage suite suite
stage sanitize bash scripts/sanitize.sh
stage fuzz bash scripts/fuzz.sh
stage monkey bash scripts/monkey.sh

if [ ${#failed[@]} -gt 0 ]; then
    echo "== test.sh: FAILED: ${failed[*]}"
    exit 1
fi
echo "== test.sh: all stages passed"
