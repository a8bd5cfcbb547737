#!/usr/bin/env bash
# Installation layout, and a re-install that keeps the learner's database, user list, settings and
# question files.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
WORK=$(mktemp -d /tmp/sokutoku-install.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
ROOT="$WORK/root"
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$BUILD" --prefix "$ROOT" >/dev/null
for d in bin db db_backup log rec txt print wav htm; do
    [ -d "$ROOT/$d" ] || fail "missing folder $d"
done
[ -x "$ROOT/bin/sokutoku" ] || fail "no program"
for w in notify start tada; do
    head -c 4 "$ROOT/wav/$w.wav" | grep -q RIFF || fail "$w.wav is not a WAV file"
done
[ -f "$ROOT/htm/index.htm" ] || fail "no usage page"
[ -z "$(find "$ROOT/db_backup" "$ROOT/log" "$ROOT/rec" "$ROOT/print" -mindepth 1)" ] || fail "data folders not empty"
[ "$(sqlite3 "$ROOT/db/tobira.sqlite3" "select name from sqlite_master where type='table'")" = "t_tobira" ] ||
    fail "table t_tobira missing"
cols=$(sqlite3 "$ROOT/db/tobira.sqlite3" "select group_concat(name || ':' || type, ',') from pragma_table_info('t_tobira')")
[ "$cols" = "ymd_sta:TEXT,user_name:TEXT,hms_sta:TEXT,file_name:TEXT,dt_end:TEXT,num_answer:INTEGER" ] ||
    fail "columns: $cols"
plan=$(sqlite3 "$ROOT/db/tobira.sqlite3" "explain query plan select ymd_sta from t_tobira where user_name='a' and ymd_sta between '2025/01/01' and '2025/01/07' order by ymd_sta, hms_sta")
grep -qE 'USING (COVERING )?INDEX ix_tobira_user_day' <<<"$plan" || fail "history query does not use the index: $plan"
samples=$(ls "$ROOT/txt"/*.txt | wc -l)
[ "$samples" -ge 2 ] || fail "sample question files missing"
for f in "$ROOT/txt"/*.txt; do
    iconv -f CP932 -t UTF-8 "$f" >/dev/null || fail "$f is not CP932"
    grep -q $'\r$' "$f" || fail "$f has no CR LF"
done

# The learner's files survive a re-install.
sqlite3 "$ROOT/db/tobira.sqlite3" "insert into t_tobira values ('2025/04/07','u','09:00:00','f','2025/04/07 09:10:00',3)"
printf 'u\r\n' >"$ROOT/bin/ListUserName.txt"
printf '[setting]\r\nFontSize=12\r\n' >"$ROOT/bin/sokutoku.ini"
first=$(ls "$ROOT/txt" | head -n1)
printf 'edited\r\n' >"$ROOT/txt/$first"
sums=$(cd "$ROOT" && sha256sum db/tobira.sqlite3 bin/ListUserName.txt bin/sokutoku.ini "txt/$first")
cmake --install "$BUILD" --prefix "$ROOT" >/dev/null
[ "$(cd "$ROOT" && sha256sum db/tobira.sqlite3 bin/ListUserName.txt bin/sokutoku.ini "txt/$first")" = "$sums" ] ||
    fail "re-install changed the learner's files"
echo "PASS test_install"
