#!/usr/bin/env bash
# A question file as a Linux editor saves it (UTF-8, LF line ends) in the installed program: listed with
# its code, chosen in the chooser, the offer answered with Enter (はい), studied, the record written, and
# the original kept beside the converted file.
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"

USER_NAME="Jiro"
DB="$ROOT/db/tobira.sqlite3"
FILE="a_linux_memo" # sorts before the samples: the first entry
printf '鎌倉時代のメモ\n1192年，[源頼朝]が[征夷大将軍]になった。\n' >"$ROOT/txt/$FILE.txt"
original_sum=$(sha256sum <"$ROOT/txt/$FILE.txt")

e2e_start_program
login=$(e2e_wait_window 'ログイン画面' 60 "$APP_PID")
e2e_type "$login" "$USER_NAME"
e2e_key "$login" Return
chooser=$(e2e_wait_window 'ファイル選択' 60 "$APP_PID")
e2e_screenshot chooser-utf8-file

# 選択 (Enter on the first entry), then the offer: Enter is はい.
e2e_note_windows
e2e_click "$chooser" 60 86
e2e_key "$chooser" Return
e2e_wait_for 30 "the offer to convert" e2e_message_shown
msg=$(e2e_new_window)
e2e_screenshot convert-offer
e2e_key "$msg" Return

quiz=$(e2e_wait_window "\\[$USER_NAME\\] - $FILE\\(" 60 "$APP_PID")
[ "$(e2e_window_name "$quiz")" = "ソクトク sokutoku.exe Ver2.0.1 [$USER_NAME] - $FILE(2)" ] ||
    e2e_fail "caption '$(e2e_window_name "$quiz")'"
pixel() { import -window "$quiz" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | tail -n1 | grep -o '#[0-9A-F]\{6\}'; }
pixel_is() { [ "$(pixel "$1" "$2")" = "$3" ]; }
# Blank 1 of line 2, its frame from the "[" after "1192年，": 6 × 7 + 5, then four single-byte and two
# double-byte columns.
blank1_x=$((47 + 4 * 7 + 2 * 13 + 2))
line2_y=$((21 + 18 + 5 - 1 + 5))
e2e_wait_for 30 "blank 1 drawn as an empty frame" pixel_is "$blank1_x" "$line2_y" "#000000"
e2e_key "$quiz" Return
e2e_wait_for 30 "blank 1 revealed" pixel_is "$blank1_x" "$line2_y" "#808080"
e2e_screenshot quiz-converted-file

e2e_key "$quiz" alt+F4
e2e_wait_exit "$APP_PID" 60
e2e_expect_status "$APP_PID" 0

rows=$(sqlite3 -separator '|' "$DB" "select file_name, num_answer, dt_end is not null from t_tobira where user_name='$USER_NAME'")
[ "$rows" = "$FILE|1|1" ] || e2e_fail "study records: $rows"
expected=$(printf '鎌倉時代のメモ\r\n1192年，[源頼朝]が[征夷大将軍]になった。\r\n' | iconv -f UTF-8 -t CP932 | sha256sum)
[ "$(sha256sum <"$ROOT/txt/$FILE.txt")" = "$expected" ] || e2e_fail "the file is not Shift_JIS with CR LF"
kept=$(ls "$ROOT/txt/.orig")
[[ "$kept" =~ ^$FILE\.[0-9]{8}-[0-9]{6}\.txt$ ]] || e2e_fail "originals kept: '$kept'"
[ "$(sha256sum <"$ROOT/txt/.orig/$kept")" = "$original_sum" ] || e2e_fail "the original is not kept byte for byte"
trace=$(e2e_trace "$ROOT/log/$(ls "$ROOT/log" | tail -n1)") || e2e_fail "trace log fails its check codes"
grep -q '■frmFile.cmdSelect_Click$' <<<"$trace" || e2e_fail "no cmdSelect_Click entry: $trace"

e2e_pass
