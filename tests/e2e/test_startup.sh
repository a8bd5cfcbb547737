#!/usr/bin/env bash
# Start-up of the installed program in a real X session: missing folder, second instance, normal
# starts (trace lines, daily backup, pruning), a database that cannot be opened or backed up. Every
# start that ends after a message ends with status 1.
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"

# Waits until the program has finished start-up: it ended, or its first window is up.
settle()
{
    local pid=$1 deadline=$((SECONDS + 60))
    while e2e_alive "$pid" && [ -z "$(e2e_find_windows '.' "$pid")" ]; do
        ((SECONDS < deadline)) || e2e_fail "program $pid neither ended nor showed a window"
        sleep 0.1
    done
}

stop_program()
{
    local pid=$1
    if e2e_alive "$pid"; then
        kill -TERM "$pid"
        e2e_wait_exit "$pid" 30
    fi
}

# --- A data folder is missing: the message in a real window, the run log, no trace log ------------
rm -rf "$ROOT/print"
e2e_start_program
first=$APP_PID
win=$(e2e_wait_window 'ソクトク' 30 "$first")
e2e_screenshot missing-folder
[ "$(e2e_window_name "$win")" = "ソクトク" ] || e2e_fail "message box title is '$(e2e_window_name "$win")'"
runlog=$(e2e_read_sjis "$ROOT/bin/sokutoku_log.txt")
expected_msg=$(printf '次のフォルダが存在しません。\r\n次のフォルダを作成してください。\r\n\r\n　%s' "$ROOT/print")
grep -q "^sokutoku.exe　Ver2.0.1 [0-9]\{4\}/[0-9][0-9]/[0-9][0-9]([日月火水木金土])"$'\r'"\$" <<<"$runlog" ||
    e2e_fail "run log header: $runlog"
sed -n 2p <<<"$runlog" | grep -qE '^[0-9]{2}:[0-9]{2}:[0-9]{2} WriteYmdLogStart'$'\r''$' ||
    e2e_fail "run log line 2: $(sed -n 2p <<<"$runlog")"
tail -n +3 <<<"$runlog" | sed -E '1s/^[0-9]{2}:[0-9]{2}:[0-9]{2} //' >"$WORK/msg.txt"
printf '%s\r\n' "$expected_msg" >"$WORK/expected.txt"
cmp -s "$WORK/msg.txt" "$WORK/expected.txt" || e2e_fail "run log message differs: $(cat -A "$WORK/msg.txt")"
[ -z "$(ls -A "$ROOT/log")" ] || e2e_fail "a trace log was started"

# --- A second instance is refused while the first runs; the first's files stay untouched ----------
before=$(sha256sum "$ROOT/bin/sokutoku_log.txt")
e2e_start_program
second=$APP_PID
win2=$(e2e_wait_window 'ソクトク' 30 "$second")
e2e_screenshot second-instance
e2e_key "$win2" Return
e2e_wait_exit "$second" 30
e2e_expect_status "$second" 1
[ "$(sha256sum "$ROOT/bin/sokutoku_log.txt")" = "$before" ] || e2e_fail "second instance touched the run log"
[ -z "$(ls -A "$ROOT/log")" ] || e2e_fail "second instance wrote a trace log"
e2e_alive "$first" || e2e_fail "first instance ended"

# The first instance ends once its message is answered.
e2e_key "$win" Return
e2e_wait_exit "$first" 30
e2e_expect_status "$first" 1

# --- A normal start: trace lines 0001-0007, the day's backup ---------------------------------------
mkdir "$ROOT/print"
for i in $(seq -w 1 25); do
    printf 'old\r\n' >"$ROOT/log/2020_01${i}_0800_00_log.txt"
done
e2e_start_program
settle "$APP_PID"
stop_program "$APP_PID"

mapfile -t logs < <(ls "$ROOT/log")
[ "${#logs[@]}" -eq 20 ] || e2e_fail "expected 20 trace logs, found ${#logs[@]}"
# 25 old logs and the new one: the six oldest go.
[ "${logs[0]}" = "2020_0107_0800_00_log.txt" ] || e2e_fail "oldest kept log is ${logs[0]}"
newest="$ROOT/log/${logs[19]}"
[[ "${logs[19]}" =~ ^[0-9]{4}_[0-9]{4}_[0-9]{4}_[0-9]{2}_log\.txt$ ]] || e2e_fail "new log name ${logs[19]}"
trace=$(e2e_trace "$newest") || e2e_fail "trace log has lines that fail their check code: $trace"
lines=()
mapfile -t lines <<<"$trace"
check_line()
{
    local n=$1 pattern=$2
    [[ "${lines[$((10#$n - 1))]}" =~ $pattern ]] || e2e_fail "trace line $n: '${lines[$((10#$n - 1))]}' !~ $pattern"
}
check_line 1 '^   0001 [0-9:]{8} sokutoku\.exe Ver2\.0\.1 [0-9/]{10}\(.\)$'
check_line 2 '^   0002 [0-9:]{8} ■ Main\(\)$'
check_line 3 '^   0003 [0-9:]{8} c[0-9]+$'
check_line 4 '^   0004 [0-9:]{8}   wheel = 1 Exe mode$'
check_line 5 '^   0005 [0-9:]{8}   setbgcolor = 0$'
check_line 6 '^   0006 [0-9:]{8}   [0-9]+-[0-9]+-[0-9]+-[0-9]+$'
check_line 7 '^   0007 [0-9:]{8}   [0-9]+-[0-9]+$'

mapfile -t backups < <(ls "$ROOT/db_backup")
[ "${#backups[@]}" -eq 1 ] || e2e_fail "expected one backup, found ${backups[*]}"
[[ "${backups[0]}" =~ ^tobira_[0-9]{4}_[0-9]{4}-[0-9]{4}_[0-9]{2}\.sqlite3$ ]] || e2e_fail "backup name ${backups[0]}"
# The backup is taken by SQLite page by page, so its header counters may differ: compare the content.
[ "$(sqlite3 "$ROOT/db_backup/${backups[0]}" 'PRAGMA integrity_check')" = ok ] || e2e_fail "backup is not sound"
[ "$(sqlite3 "$ROOT/db/tobira.sqlite3" .dump)" = "$(sqlite3 "$ROOT/db_backup/${backups[0]}" .dump)" ] ||
    e2e_fail "backup differs from the database"

# --- A second start of the same day makes no new copy ----------------------------------------------
# It proves something only when the day already had its copy and did not change while the program
# started; around midnight the start is the new day's first (which copies), so it is tried again.
for attempt in 1 2 3; do
    mapfile -t before < <(ls "$ROOT/db_backup")
    day_before=$(date +_%Y_%m%d)
    e2e_start_program
    settle "$APP_PID"
    stop_program "$APP_PID"
    if [ "$(date +_%Y_%m%d)" = "$day_before" ] && [[ " ${before[*]} " == *"$day_before-"* ]]; then
        mapfile -t after < <(ls "$ROOT/db_backup")
        [ "${after[*]}" = "${before[*]}" ] || e2e_fail "second start of the day changed the backups: ${after[*]}"
        break
    fi
    ((attempt < 3)) || e2e_fail "the day changed around three starts in a row"
    e2e_log "the day changed around the start (attempt $attempt); once more on the new day"
done

# --- A database that cannot be opened (the day's backup already made) -------------------------------
mv "$ROOT/db/tobira.sqlite3" "$WORK/tobira.sqlite3"
mkdir "$ROOT/db/tobira.sqlite3"
e2e_start_program
win=$(e2e_wait_window 'ソクトク' 30 "$APP_PID")
e2e_screenshot db-open-error
e2e_key "$win" Return
e2e_wait_exit "$APP_PID" 30
e2e_expect_status "$APP_PID" 1
newest=$(ls "$ROOT/log" | tail -n1)
last=$(e2e_trace "$ROOT/log/$newest" | tail -n1)
[[ "$last" =~ ^\ \ \ [0-9]{4}\ [0-9:]{8}\ \ \ DBFile\ Open\ Error$ ]] || e2e_fail "last trace entry: '$last'"
rmdir "$ROOT/db/tobira.sqlite3"
mv "$WORK/tobira.sqlite3" "$ROOT/db/tobira.sqlite3"

# --- The day's backup cannot be made (no database to copy on the first start of a day) -----------------
rm -f "$ROOT"/db_backup/*
mv "$ROOT/db/tobira.sqlite3" "$WORK/tobira.sqlite3"
e2e_start_program
win=$(e2e_wait_window 'ソクトク' 30 "$APP_PID")
e2e_screenshot backup-failed
e2e_key "$win" Return
e2e_wait_exit "$APP_PID" 30
e2e_expect_status "$APP_PID" 1
[ -z "$(ls -A "$ROOT/db_backup")" ] || e2e_fail "a failed backup left files: $(ls "$ROOT/db_backup")"
mv "$WORK/tobira.sqlite3" "$ROOT/db/tobira.sqlite3"

e2e_pass
