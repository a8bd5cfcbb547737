#!/usr/bin/env bash
# One study run of the installed program in a real X session: sign in, choose a sample file in the file
# chooser, reveal five answers (Enter three times, one click, one quick double-click, which counts once),
# close the quiz window; then the study record, the window position in the settings file and the
# handlers' trace entries.
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"

USER_NAME="Taro"
FILE="日本史_鎌倉時代"
DB="$ROOT/db/tobira.sqlite3"
INI="$ROOT/bin/sokutoku.ini"

e2e_start_program
win=$(e2e_wait_window 'ログイン画面' 60 "$APP_PID")
e2e_type "$win" "$USER_NAME"
e2e_key "$win" Return

# The chooser lists the sample files by name; the first entry is this one.
chooser=$(e2e_wait_window 'ファイル選択' 60 "$APP_PID")
e2e_screenshot chooser
e2e_click "$chooser" 60 86
e2e_key "$chooser" Return

quiz=$(e2e_wait_window "\\[$USER_NAME\\] - $FILE\\(" 60 "$APP_PID")
e2e_wait_for 30 "the chooser to close" bash -c "[ -z \"\$(xdotool search --onlyvisible --name 'ファイル選択' 2>/dev/null)\" ]"
[ "$(e2e_window_name "$quiz")" = "ソクトク sokutoku.exe Ver2.0.1 [$USER_NAME] - $FILE(12)" ] ||
    e2e_fail "caption '$(e2e_window_name "$quiz")'"
[ "$(sqlite3 "$DB" "select count(*) from t_tobira where user_name='$USER_NAME' and dt_end is null")" = 1 ] ||
    e2e_fail "no open record after choosing the file"
# The first page: every blank an empty black frame. Line 2 holds blanks 1-3, line 3 blank 4, line 4
# blank 5. A column's x is 6 × 7 + 5 = 47 for the first character, then 7 per single-byte character
# and 13 per double-byte one; the page starts 21 pixels below the window's top, its rows 18 apart.
x_of()
{
    local prefix=$1 bytes chars
    bytes=$(printf '%s' "$prefix" | iconv -f UTF-8 -t CP932 | wc -c)
    chars=${#prefix}
    echo $((47 + 7 * (2 * chars - bytes) + 13 * (bytes - chars)))
}
row_y() { echo $((21 + ($1 - 1) * 18 + 5 + 7)); }

pixel()
{
    import -window "$quiz" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | tail -n1 | grep -o '#[0-9A-F]\{6\}'
}
pixel_is() { [ "$(pixel "$1" "$2")" = "$3" ]; }
frame_x=$(($(x_of "頼朝の死後，北条氏が") + 2))
frame_top=$((21 + 3 * 18 + 5 - 1))
e2e_wait_for 30 "a black frame at blank 5 (x $frame_x)" pixel_is "$frame_x" $((frame_top + 5)) "#000000"
pixel_is $((frame_x + 12)) $((frame_top + 7)) "#FFFFFF" || e2e_fail "blank 5 is not empty"
e2e_screenshot quiz-first-page

e2e_key "$quiz" Return
e2e_key "$quiz" Return
e2e_key "$quiz" Return
click_x=$(($(x_of "頼朝の死後，北条氏が") + 20))
e2e_click "$quiz" "$click_x" "$(row_y 4)"
e2e_wait_for 30 "blank 5 revealed (a gray frame)" pixel_is "$frame_x" $((frame_top + 5)) "#808080"
blank4_x=$(($(x_of "1192年，頼朝は") + 2))
blank4_y=$((21 + 2 * 18 + 5 - 1 + 5))
pixel_is "$blank4_x" "$blank4_y" "#000000" || e2e_fail "blank 4 is not hidden"
e2e_screenshot quiz-revealed
# A double-click as the X server delivers it (press, release, double-click, release) is one press.
e2e_focus "$quiz"
xdotool mousemove --window "$quiz" $((blank4_x + 20)) "$(row_y 3)" click --repeat 2 --delay 40 1
e2e_wait_for 30 "blank 4 revealed by the double-click" pixel_is "$blank4_x" "$blank4_y" "#808080"

e2e_key "$quiz" alt+F4
e2e_wait_exit "$APP_PID" 60
e2e_expect_status "$APP_PID" 0

rows=$(sqlite3 -separator '|' "$DB" "select file_name, num_answer, dt_end is not null from t_tobira where user_name='$USER_NAME'")
[ "$rows" = "$FILE|5|1" ] || e2e_fail "study records: $rows"

# No settings file before: the window was centred (screen 1280, window 553 + 6 pixels wide, in twips) and
# stays where it was put, whatever the window manager's frame.
centred=$(((1280 * 15 - 559 * 15) / 2 / 15))
grep -q "^FormLeft=$centred"$'\r'"\?\$" "$INI" || e2e_fail "FormLeft is not $centred: $(cat "$INI")"

trace=$(e2e_trace "$ROOT/log/$(ls "$ROOT/log" | tail -n1)") || e2e_fail "trace log fails its check codes"
for entry in '■frmText.Form_Load' '■frmText.Form_Activate' '■frmText.cmdFile_Click' '■frmFile.cmdSelect_Click' \
    '■frmText.VScroll_Change' '■frmText.Form_Unload'; do
    grep -q "$entry\$" <<<"$trace" || e2e_fail "no $entry entry: $trace"
done
[ "$(grep -c '■frmText.Form_Unload$' <<<"$trace")" = 1 ] || e2e_fail "Form_Unload written more than once"
grep -q 'frmText.GetDependentItem$' <<<"$trace" || e2e_fail "no GetDependentItem entry"

e2e_pass
