#!/usr/bin/env bash
# A question file whose brackets pass the file checks but hold nothing ("x[]y"): loading it shows the
# line and the parser's message in a real window, and the program ends with status 1, as every end
# after a message does. The study run it had begun stays open in the records.
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"

DB="$ROOT/db/tobira.sqlite3"
# "0" sorts before the samples, so it is the first entry of the chooser.
printf 'x[]y\r\n' >"$ROOT/txt/0_empty_pair.txt"

e2e_start_program
login=$(e2e_wait_window 'ログイン画面' 60 "$APP_PID")
e2e_type "$login" "Jiro"
e2e_key "$login" Return
chooser=$(e2e_wait_window 'ファイル選択' 60 "$APP_PID")

# The message box and the quiz window are both named ソクトク: the message is the one that was not there.
named_app() { e2e_find_windows '^ソクトク$' "$APP_PID" | sort; }
before=$(named_app)
new_window() { comm -13 <(echo "$before") <(named_app) | head -n1; }
message_shown() { [ -n "$(new_window)" ]; }

e2e_click "$chooser" 60 86
e2e_key "$chooser" Return
e2e_wait_for 60 "the malformed-blank message" message_shown
msg=$(new_window)
e2e_screenshot malformed-blank
e2e_key "$msg" Return
e2e_wait_exit "$APP_PID" 60
e2e_expect_status "$APP_PID" 1
[ "$(sqlite3 "$DB" "select file_name || '|' || ifnull(dt_end, 'open') from t_tobira")" = "0_empty_pair|open" ] ||
    e2e_fail "records: $(sqlite3 "$DB" "select * from t_tobira")"

e2e_pass
