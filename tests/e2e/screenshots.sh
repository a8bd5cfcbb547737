#!/usr/bin/env bash
# Pictures of the installed program for the README, taken in a private X session as a learner sees it:
# the sign-in window with its user list, then (once the program goes on past sign-in) the quiz page with
# revealed blanks and the file chooser with a week of history, its chart and its year calendar. Each is a
# PNG of reduced colours.
#
#   bash tests/e2e/screenshots.sh BUILD_DIR SOURCE_DIR OUT_DIR
# Prints the names of the pictures it wrote. scripts/screenshots.sh builds first and writes docs/img.
source "$(dirname "$0")/lib.sh"
OUT=$(mkdir -p "$3" && cd "$3" && pwd)
e2e_init "$1" "$2"

USER_NAME="山田 太郎"
DB="$ROOT/db/tobira.sqlite3"

# A window's picture with its frame, as it stands on the screen.
capture() { import -frame -window "$1" "$2" >/dev/null 2>&1; }

# Drawn and settled: more than a few colours, and two captures in a row alike.
settled()
{
    capture "$1" "$WORK/a.png" && capture "$1" "$WORK/b.png" || return 1
    [ "$(identify -format %k "$WORK/a.png")" -gt 8 ] && cmp -s <(convert "$WORK/a.png" rgb:-) <(convert "$WORK/b.png" rgb:-)
}

differs_from() { capture "$1" "$WORK/c.png" && ! cmp -s <(convert "$2" rgb:-) <(convert "$WORK/c.png" rgb:-); }

# shoot WINDOW NAME [cut]: waits until the window is settled and writes OUT/NAME.png; with "cut", the
# picture ends a little below the last drawn line of the page (the quiz window is as tall as the screen).
shoot()
{
    e2e_wait_for 30 "window $1 drawn" settled "$1"
    local img="$WORK/b.png" w h box
    if [ "${3:-}" = cut ]; then
        read -r w h < <(identify -format '%w %h\n' "$img")
        # The content's box inside the page: below the buttons, right of the line numbers, inside the frame.
        box=$(convert "$img" -crop "$((w - 50))x$((h - 70))+40+60" +repage -fuzz 5% -trim -format '%h %Y' info:)
        read -r bh by <<<"${box//+/}"
        convert "$img" -crop "${w}x$((60 + by + bh + 24))+0+0" +repage "$WORK/cut.png"
        img="$WORK/cut.png"
    fi
    convert "$img" -strip -dither None -colors 64 "PNG8:$OUT/$2.png"
    echo "$OUT/$2.png"
}

# Two learners, and a week of study runs of the first one for the history.
printf '%s\r\nHanako\r\n' "$USER_NAME" | iconv -f UTF-8 -t CP932 >"$ROOT/bin/ListUserName.txt"
for d in 6 5 3 2 1; do
    day=$(date -d "-$d days" +%Y/%m/%d)
    for run in "09:10:00|09:24:35|日本史_鎌倉時代|$((20 + d))" "19:30:00|19:41:10|英単語_基本|$((12 + 2 * d))"; do
        IFS='|' read -r sta end file n <<<"$run"
        sqlite3 "$DB" "insert into t_tobira values ('$day', '$USER_NAME', '$sta', '$file', '$day $end', $n)"
    done
done

# Earlier study on about six days in ten of the year before, for the calendar.
sqlite3 "$DB" "WITH RECURSIVE n(d) AS (SELECT 8 UNION ALL SELECT d + 1 FROM n WHERE d < 364)
  INSERT INTO t_tobira SELECT date('now', 'localtime', '-' || d || ' days'), '$USER_NAME', '08:00:00', '日本史_鎌倉時代',
    date('now', 'localtime', '-' || d || ' days') || ' ' || time('08:00:00', '+' || ((d * 37) % 70 + 3) || ' minutes'),
    (d * 13) % 40 + 5 FROM n WHERE (d * 7) % 10 < 6"
sqlite3 "$DB" "UPDATE t_tobira SET ymd_sta = replace(ymd_sta, '-', '/'), dt_end = replace(dt_end, '-', '/')"

e2e_start_program
login=$(e2e_wait_window 'ログイン画面' 60 "$APP_PID")
# Choosing the first list entry fills the name, as a returning learner does.
e2e_click "$login" 60 74
e2e_wait_for 30 "the list entry chosen" settled "$login"
shoot "$login" signin

e2e_key "$login" Return
chooser_or_end() { [ -n "$(e2e_find_windows 'ファイル選択' "$APP_PID")" ] || e2e_exited "$APP_PID"; }
e2e_wait_for 60 "the chooser, or the end of the program" chooser_or_end
if e2e_exited "$APP_PID"; then
    e2e_log "the program ends after sign-in: no chooser or quiz picture"
    e2e_pass
    exit 0
fi
chooser=$(e2e_wait_window 'ファイル選択' 60 "$APP_PID")

# The first sample file, then three answers revealed with Enter.
e2e_wait_for 30 "the chooser drawn" settled "$chooser"
e2e_click "$chooser" 60 86
e2e_key "$chooser" Return
quiz=$(e2e_wait_window '\[.*\] - ' 60 "$APP_PID")
e2e_wait_for 30 "the quiz page drawn" settled "$quiz"
cp "$WORK/b.png" "$WORK/hidden.png"
e2e_key "$quiz" Return Return Return
e2e_wait_for 30 "answers revealed" differs_from "$quiz" "$WORK/hidden.png"
shoot "$quiz" quiz cut

# Back in the chooser (the file command) the run just made joins the week's history.
e2e_key "$quiz" alt+f
chooser=$(e2e_wait_window 'ファイル選択' 60 "$APP_PID")
shoot "$chooser" chooser

# The year calendar, the other tab below the lists.
cp "$WORK/b.png" "$WORK/chart.png"
e2e_key "$chooser" alt+y
e2e_wait_for 30 "the calendar tab" differs_from "$chooser" "$WORK/chart.png"
shoot "$chooser" chooser-calendar

e2e_key "$chooser" alt+q
e2e_wait_exit "$APP_PID" 60
e2e_pass
