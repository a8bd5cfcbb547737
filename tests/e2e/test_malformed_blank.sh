#!/usr/bin/env bash
# A question file whose brackets hold nothing ("x[]y"): 選択 refuses it with the line and the message
# under it, and the program goes on. The refusal starts no study run; after いいえ the learner picks
# another file, studies it and closes the window: one complete record, status 0.
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"

DB="$ROOT/db/tobira.sqlite3"
# "0" sorts before the samples, so it is the first entry of the chooser.
printf 'ok [a]\r\nx[]y\r\n' >"$ROOT/txt/0_empty_pair.txt"

e2e_start_program
login=$(e2e_wait_window 'ログイン画面' 60 "$APP_PID")
e2e_type "$login" "Jiro"
e2e_key "$login" Return
chooser=$(e2e_wait_window 'ファイル選択' 60 "$APP_PID")

e2e_note_windows

e2e_click "$chooser" 60 86
e2e_key "$chooser" Return
e2e_wait_for 60 "the refusal message" e2e_message_shown
msg=$(e2e_new_window)
e2e_screenshot malformed-blank
# いいえ: the second button, by the keyboard.
e2e_key "$msg" Tab Return
e2e_wait_for 30 "the message to close" e2e_no_message
e2e_alive "$APP_PID" || e2e_fail "the program ended after the refusal"
[ -n "$(e2e_find_windows 'ファイル選択' "$APP_PID")" ] || e2e_fail "the chooser closed after a refused file"
[ "$(sqlite3 "$DB" "select count(*) from t_tobira")" = 0 ] || e2e_fail "a refused file began a study run"

# The next entry, a sample, is studied; closing the quiz window completes its record.
e2e_key "$chooser" Home Down Return
quiz=$(e2e_wait_window '\[Jiro\] - ' 60 "$APP_PID")
e2e_key "$quiz" Return
e2e_key "$quiz" alt+F4
e2e_wait_exit "$APP_PID" 60
e2e_expect_status "$APP_PID" 0
rows=$(sqlite3 "$DB" "select file_name || '|' || (dt_end is not null) || '|' || num_answer from t_tobira")
[ "$rows" = "日本史_鎌倉時代|1|1" ] || e2e_fail "records: $(sqlite3 "$DB" "select * from t_tobira")"

trace=$(e2e_trace "$ROOT/log/$(ls "$ROOT/log" | tail -n1)")
grep -q "■frmMsg.cmdCancel_Click" <<<"$trace" || e2e_fail "no いいえ in the trace log"

e2e_pass
