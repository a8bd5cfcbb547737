#!/usr/bin/env bash
# The chooser's progress in a real X session: the file studied last is chosen when the window opens, so
# Enter studies it (another learner's later run does not count); a double-click studies an entry and then
# it is the one chosen; the calendar tab; the chart and calendar saved as a picture beside the export.
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"

USER_NAME="Hanako"
DB="$ROOT/db/tobira.sqlite3"
day() { date -d "-$1 days" +%Y/%m/%d; }
rec() { sqlite3 "$DB" "insert into t_tobira values ('$(day "$1")', '$2', '$3', '$4', '$(day "$1") $5', $6)"; }
rec 2 "$USER_NAME" 09:00:00 日本史_鎌倉時代 09:20:00 12
rec 1 "$USER_NAME" 09:00:00 理科_光合成 09:10:00 8
rec 0 "$USER_NAME" 00:00:01 英単語_基本 00:05:00 5
rec 0 Taro 00:00:02 理科_光合成 00:06:00 9

capture() { import -window "$1" "$2" >/dev/null 2>&1; }
settled()
{
    capture "$1" "$WORK/a.png" && capture "$1" "$WORK/b.png" || return 1
    [ "$(identify -format %k "$WORK/a.png")" -gt 8 ] && cmp -s <(convert "$WORK/a.png" rgb:-) <(convert "$WORK/b.png" rgb:-)
}
differs_from() { capture "$1" "$WORK/c.png" && ! cmp -s <(convert "$2" rgb:-) <(convert "$WORK/c.png" rgb:-); }
quiz_of() { e2e_wait_window "\\[$USER_NAME\\] - $1\\(" 60 "$APP_PID"; }
back_to_chooser()
{
    e2e_key "$1" alt+f
    chooser=$(e2e_wait_window 'ファイル選択' 60 "$APP_PID")
    e2e_wait_for 30 "the chooser drawn" settled "$chooser"
}

e2e_start_program
login=$(e2e_wait_window 'ログイン画面' 60 "$APP_PID")
e2e_type "$login" "$USER_NAME"
e2e_key "$login" Return
chooser=$(e2e_wait_window 'ファイル選択' 60 "$APP_PID")
e2e_wait_for 30 "the chooser drawn" settled "$chooser"
e2e_screenshot progress-opened

# Enter at once: the file this learner studied last.
e2e_key "$chooser" Return
quiz=$(quiz_of 英単語_基本)
back_to_chooser "$quiz"

# A double-click on the first entry studies it; one answer, and it is the file chosen next time.
xdotool mousemove --window "$chooser" 60 86 click --repeat 2 --delay 80 1
quiz=$(quiz_of 日本史_鎌倉時代)
e2e_wait_for 30 "the quiz page drawn" settled "$quiz"
cp "$WORK/b.png" "$WORK/hidden.png"
e2e_key "$quiz" Return
e2e_wait_for 30 "an answer revealed" differs_from "$quiz" "$WORK/hidden.png"
back_to_chooser "$quiz"
e2e_key "$chooser" Return
quiz=$(quiz_of 日本史_鎌倉時代)
back_to_chooser "$quiz"

# The calendar tab, then the picture of both.
cp "$WORK/b.png" "$WORK/chart.png"
e2e_key "$chooser" alt+y
e2e_wait_for 30 "the calendar tab" differs_from "$chooser" "$WORK/chart.png"
e2e_screenshot progress-calendar
e2e_note_windows
e2e_key "$chooser" alt+s
e2e_wait_for 30 "the saved message" e2e_message_shown
msg=$(e2e_new_window)
e2e_screenshot progress-saved
eval "$(xdotool getwindowgeometry --shell "$msg")"
e2e_click "$msg" $((WIDTH / 2 + 40)) $((HEIGHT - 14)) # いいえ
e2e_wait_for 30 "the message to close" e2e_no_message
png="$ROOT/rec/${USER_NAME}_ソクトク学習記録$(date +%Y_%m%d)までの1週分.png"
[ -f "$png" ] || e2e_fail "no picture: $(ls "$ROOT/rec")"
read -r kind w h < <(identify -format '%m %w %h\n' "$png")
[ "$kind" = PNG ] && [ "$w" -ge 600 ] && [ "$h" -ge 250 ] || e2e_fail "picture $kind ${w}x$h"
cp "$png" "$ARTIFACTS/progress-picture.png"

e2e_key "$chooser" alt+q
e2e_wait_exit "$APP_PID" 60
e2e_pass
