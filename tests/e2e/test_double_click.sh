#!/usr/bin/env bash
# A quick double-click on a blank of the page, as the X server delivers it (press, release, double-click,
# release): the blank is revealed once and counted once; the run's record has one answer.
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"

DB="$ROOT/db/tobira.sqlite3"
e2e_start_program
login=$(e2e_wait_window 'ログイン画面' 60 "$APP_PID")
e2e_type "$login" "Shiro"
e2e_key "$login" Return
chooser=$(e2e_wait_window 'ファイル選択' 60 "$APP_PID")
e2e_click "$chooser" 60 86
e2e_key "$chooser" Return
quiz=$(e2e_wait_window '\[Shiro\] - 日本史' 60 "$APP_PID")

# Blank 5 of the first sample, on line 4 (see test_study_run.sh for the page's geometry).
x_of()
{
    local prefix=$1 bytes chars
    bytes=$(printf '%s' "$prefix" | iconv -f UTF-8 -t CP932 | wc -c)
    chars=${#prefix}
    echo $((47 + 7 * (2 * chars - bytes) + 13 * (bytes - chars)))
}
pixel() { import -window "$quiz" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | tail -n1 | grep -o '#[0-9A-F]\{6\}'; }
pixel_is() { [ "$(pixel "$1" "$2")" = "$3" ]; }
frame_x=$(($(x_of "頼朝の死後，北条氏が") + 2))
frame_top=$((21 + 3 * 18 + 5 - 1))
e2e_wait_for 30 "blank 5 drawn hidden" pixel_is "$frame_x" $((frame_top + 5)) "#000000"

e2e_focus "$quiz"
xdotool mousemove --window "$quiz" $((frame_x + 18)) $((frame_top + 7)) click --repeat 2 --delay 40 1
e2e_wait_for 30 "blank 5 revealed (a gray frame)" pixel_is "$frame_x" $((frame_top + 5)) "#808080"
e2e_screenshot double-click
e2e_key "$quiz" alt+F4
e2e_wait_exit "$APP_PID" 60
e2e_expect_status "$APP_PID" 0
[ "$(sqlite3 "$DB" "select num_answer from t_tobira")" = 1 ] || e2e_fail "records: $(sqlite3 "$DB" "select * from t_tobira")"
e2e_pass
