#!/usr/bin/env bash
# The X server dies during a study run (the display's connection is lost): the run's record is completed
# with the answers so far and the window position stored, as closing the window does, and the program
# ends with the status that says so (3) instead of vanishing with an open record.
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"

DB="$ROOT/db/tobira.sqlite3"
INI="$ROOT/bin/sokutoku.ini"
FILE="日本史_鎌倉時代"
USER_NAME="Taro"
XVFB_PID=${E2E_PIDS[0]} # the harness starts the X server first

e2e_start_program
win=$(e2e_wait_window 'ログイン画面' 60 "$APP_PID")
e2e_type "$win" "$USER_NAME"
e2e_key "$win" Return
chooser=$(e2e_wait_window 'ファイル選択' 60 "$APP_PID")
e2e_click "$chooser" 60 86
e2e_key "$chooser" Return
quiz=$(e2e_wait_window "\\[$USER_NAME\\] - $FILE\\(" 60 "$APP_PID")
e2e_wait_for 30 "the chooser to close" bash -c "[ -z \"\$(xdotool search --all --onlyvisible --pid $APP_PID --name 'ファイル選択' 2>/dev/null)\" ]"
e2e_key "$quiz" Return
e2e_key "$quiz" Return
# Answered a ping: both keys are handled.
"$BUILD/tests/xping" "$quiz" 20000 || e2e_fail "the quiz window did not answer a ping"
rm -f "$INI"

kill -KILL "$XVFB_PID"
e2e_wait_exit "$APP_PID" 60
e2e_expect_status "$APP_PID" 3
row=$(sqlite3 -separator '|' "$DB" "SELECT file_name, num_answer, dt_end IS NOT NULL FROM t_tobira WHERE user_name='$USER_NAME'")
[ "$row" = "$FILE|2|1" ] || e2e_fail "record after the display was lost: '$row'"
grep -q '^FormLeft=[0-9]*'$'\r''$' "$INI" || e2e_fail "no window position stored"
trace=$(e2e_trace "$ROOT/log/$(ls "$ROOT/log" | tail -n1)") || e2e_fail "trace log fails its check codes"
grep -q 'SessionEnd display lost$' <<<"$trace" || e2e_fail "no SessionEnd entry: $trace"
[ "$(sqlite3 "$DB" 'PRAGMA integrity_check')" = ok ] || e2e_fail "integrity_check"
e2e_pass
