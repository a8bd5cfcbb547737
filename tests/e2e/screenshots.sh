#!/usr/bin/env bash
# Pictures of the installed program for the README, taken in a private X session as a learner sees it,
# of whole windows and after study runs this script really makes: a first start (sign-in by typing,
# two files studied, the quiz page with revealed blanks and its clock), then a second start (the sign-in
# window with its user list, the file chooser with the day's history and its chart). Before the second
# start, sample records of earlier days of the year (none in the shown week) are added for the picture of
# the year calendar, which the README says. Each is a PNG of reduced colours.
# The installation lies where a learner's would, /home/hanako/sokutoku, in a private mount namespace
# (unshare); where none can be made, in the harness's temporary folder.
#
#   bash tests/e2e/screenshots.sh BUILD_DIR SOURCE_DIR OUT_DIR
# Prints the names of the pictures it wrote. scripts/screenshots.sh builds first and writes docs/img.
if [ -z "${SOKUTOKU_SHOTS_NS:-}" ] && unshare --user --map-root-user --mount true 2>/dev/null; then
    export SOKUTOKU_SHOTS_NS=1
    exec unshare --user --map-root-user --mount bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"
OUT=$(mkdir -p "$3" && cd "$3" && pwd)
e2e_init "$1" "$2"
# The tmpfs hides what /home holds, so a build or checkout there keeps the temporary folder instead.
under_home() { case "$(cd "$1" && pwd -P)/" in /home/*) return 0 ;; esac; return 1; }
if [ -n "${SOKUTOKU_SHOTS_NS:-}" ] && ! under_home "$BUILD" && ! under_home "$SRC" && ! under_home "$OUT" &&
    mount -t tmpfs tmpfs /home 2>/dev/null; then
    ROOT=/home/hanako/sokutoku
    mkdir -p /home/hanako
    e2e_install
fi

e2e_log "data root $ROOT"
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

# The quiz window's clock is shown (its seconds label, after the first ten seconds of a run): dark text
# where the label sits, right of the file button.
clock_shown()
{
    import -window "$1" -crop 40x14+162+3 +repage "$WORK/clock.png" >/dev/null 2>&1 &&
        [ "$(convert "$WORK/clock.png" -colorspace Gray -format '%[fx:minima<0.5]' info:)" = 1 ]
}

# shoot WINDOW NAME: waits until the window is settled and writes OUT/NAME.png, the whole window.
shoot()
{
    e2e_wait_for 30 "window $1 drawn" settled "$1"
    convert "$WORK/b.png" -strip -dither None -colors 64 "PNG8:$OUT/$2.png"
    echo "$OUT/$2.png"
}

# --- The first start: a new learner types the name and studies two files ---------------------------
e2e_start_program
login=$(e2e_wait_window 'ログイン画面' 60 "$APP_PID")
e2e_type "$login" "$USER_NAME"
e2e_key "$login" Return
chooser=$(e2e_wait_window 'ファイル選択' 60 "$APP_PID")

# The first sample file, three answers revealed with Enter, and the clock once it shows.
e2e_wait_for 30 "the chooser drawn" settled "$chooser"
e2e_click "$chooser" 60 86
e2e_key "$chooser" Return
quiz=$(e2e_wait_window '\[.*\] - 日本史' 60 "$APP_PID")
e2e_wait_for 30 "the quiz page drawn" settled "$quiz"
cp "$WORK/b.png" "$WORK/hidden.png"
e2e_key "$quiz" Return Return Return
e2e_wait_for 30 "answers revealed" differs_from "$quiz" "$WORK/hidden.png"
e2e_wait_for 30 "the clock" clock_shown "$quiz"
shoot "$quiz" quiz

# The file command: the last sample, two answers, and closing the window ends the program.
e2e_key "$quiz" alt+f
chooser=$(e2e_wait_window 'ファイル選択' 60 "$APP_PID")
e2e_wait_for 30 "the chooser drawn" settled "$chooser"
e2e_key "$chooser" Home Down Down Up Down Return
quiz=$(e2e_wait_window '\[.*\] - 英単語' 60 "$APP_PID")
e2e_wait_for 30 "the quiz page drawn" settled "$quiz"
e2e_key "$quiz" Return Return
e2e_key "$quiz" alt+F4
e2e_wait_exit "$APP_PID" 60
[ "$(sqlite3 "$DB" "select count(*) from t_tobira where dt_end is not null")" = 2 ] ||
    e2e_fail "the two study runs are not in the records: $(sqlite3 "$DB" "select * from t_tobira")"

# Sample study on about six days in ten of the year before the shown week, for the calendar's picture.
sqlite3 "$DB" "WITH RECURSIVE n(d) AS (SELECT 8 UNION ALL SELECT d + 1 FROM n WHERE d < 364)
  INSERT INTO t_tobira SELECT date('now', 'localtime', '-' || d || ' days'), '$USER_NAME', '08:00:00', '日本史_鎌倉時代',
    date('now', 'localtime', '-' || d || ' days') || ' ' || time('08:00:00', '+' || ((d * 37) % 70 + 3) || ' minutes'),
    (d * 13) % 40 + 5 FROM n WHERE (d * 7) % 10 < 6"
sqlite3 "$DB" "UPDATE t_tobira SET ymd_sta = replace(ymd_sta, '-', '/'), dt_end = replace(dt_end, '-', '/')"

# --- The second start: the learner is on the list; the chooser shows the day's two runs --------------
e2e_start_program
login=$(e2e_wait_window 'ログイン画面' 60 "$APP_PID")
e2e_click "$login" 60 74
e2e_wait_for 30 "the list entry chosen" settled "$login"
shoot "$login" signin
e2e_key "$login" Return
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
