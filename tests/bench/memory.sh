#!/usr/bin/env bash
# Peak memory of the installed program under Xvfb (a benchmark, not a test: CI does not run it):
#  - the first start of a day with a database of 1,000,000 study records (about 115 MB), up to the
#    sign-in window (the daily copy of the database happens before it), and a later start of that day;
#  - the file chooser after sign-in over 10,000 question files and those records.
# Peak resident memory is the kernel's VmHWM of the process, read once the window is up and the program
# idle. Usage: tests/bench/memory.sh [BUILD_DIR [SOURCE_DIR]] (default build/ and this checkout).
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib_bench.sh"
bench_init "${1:-$here/../../build}" "${2:-$here/../..}" 1000000 10000

db_mb=$(awk -v b="$(stat -c %s "$ROOT/db/tobira.sqlite3")" 'BEGIN { printf "%.0f", b / 1e6 }')
report=()

# The first start of the day: the copy is made before the sign-in window shows.
e2e_start_program
login=$(e2e_wait_window 'ログイン画面' 120 "$APP_PID")
bench_wait_idle "$APP_PID" 30
[ -n "$(ls "$ROOT/db_backup")" ] || e2e_fail "no backup was made"
report+=("first start of a day, ${db_mb} MB database|$(bench_peak_mb "$APP_PID")|50|$(bench_rss_mb "$APP_PID")")

bench_sign_in "$login" "$APP_PID"
bench_wait_idle "$APP_PID" 120
report+=("chooser, 10,000 files, 1,000,000 records (first start's process)|$(bench_peak_mb "$APP_PID")|70|$(bench_rss_mb "$APP_PID")")
bench_end_in_chooser "$APP_PID"

# A later start of the same day: no copy.
e2e_start_program
login=$(e2e_wait_window 'ログイン画面' 120 "$APP_PID")
bench_wait_idle "$APP_PID" 30
report+=("later start of the day|$(bench_peak_mb "$APP_PID")||$(bench_rss_mb "$APP_PID")")
bench_sign_in "$login" "$APP_PID"
bench_wait_idle "$APP_PID" 120
report+=("chooser, 10,000 files, 1,000,000 records|$(bench_peak_mb "$APP_PID")|70|$(bench_rss_mb "$APP_PID")")
bench_end_in_chooser "$APP_PID"

printf '\n%-66s %8s %8s %8s  %s\n' "peak resident memory (MB)" "peak" "goal" "now" ""
for row in "${report[@]}"; do
    IFS='|' read -r what peak goal now <<<"$row"
    verdict=""
    if [ -n "$goal" ]; then
        verdict=$(awk -v p="$peak" -v g="$goal" 'BEGIN { print (p <= g ? "met" : "MISSED") }')
    fi
    printf '%-66s %8s %8s %8s  %s\n' "$what" "$peak" "${goal:--}" "$now" "$verdict"
done
e2e_pass
