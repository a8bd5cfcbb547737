#!/usr/bin/env bash
# Sign-in of the installed program in a real X session: a Japanese name typed and Enter signs in and
# appends the user list; a known name adds nothing; 終了 ends the program.
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"

LIST="$ROOT/bin/ListUserName.txt"

# Starts the program and sets win to its sign-in window.
open_signin()
{
    e2e_start_program
    win=$(e2e_wait_window 'ログイン画面' 60 "$APP_PID")
}

latest_trace() { e2e_trace "$ROOT/log/$(ls "$ROOT/log" | tail -n1)"; }

# After signing in the quiz window opens the file chooser; its 終了 ends the program.
end_in_chooser()
{
    local chooser
    chooser=$(e2e_wait_window 'ファイル選択' 60 "$APP_PID")
    e2e_key "$chooser" alt+q
    e2e_wait_exit "$APP_PID" 60
}

# --- A new Japanese name ------------------------------------------------------------------------------
open_signin
name=$(e2e_window_name "$win")
[ "$name" = "ソクトク sokutoku.exe Ver2.0.1 ログイン画面" ] || e2e_fail "caption '$name'"
[ ! -e "$LIST" ] || e2e_fail "user list exists before the first sign-in"
e2e_type "$win" "山田 太郎"
e2e_screenshot signin-typed
e2e_key "$win" Return
end_in_chooser
[ "$(od -An -tx1 "$LIST" | tr -d ' \n')" = "$(printf '山田 太郎\r\n' | iconv -f UTF-8 -t CP932 | od -An -tx1 | tr -d ' \n')" ] ||
    e2e_fail "user list after the first sign-in: $(e2e_read_sjis "$LIST" | cat -A)"
trace=$(latest_trace) || e2e_fail "trace log fails its check codes"
grep -q '■frmLogin.Form_Load$' <<<"$trace" || e2e_fail "no Form_Load entry: $trace"
grep -q '■frmLogin.cmdOK_Click$' <<<"$trace" || e2e_fail "no cmdOK_Click entry: $trace"

# --- The same name again adds nothing; a new one is appended -------------------------------------------
open_signin
e2e_type "$win" "山田 太郎"
e2e_key "$win" Return
end_in_chooser
[ "$(e2e_read_sjis "$LIST")" = "$(printf '山田 太郎\r')" ] || e2e_fail "a known name was appended again"

open_signin
e2e_type "$win" "Hanako"
e2e_key "$win" Return
end_in_chooser
[ "$(e2e_read_sjis "$LIST" | tr -d '\r')" = "$(printf '山田 太郎\nHanako')" ] || e2e_fail "second name not appended"

# --- A name the list holds only approximately is one learner ----------------------------------------
# "〜" is stored as "～" (81 60); typing it again, and a lock file left with garbage in it, change nothing.
printf 'garbage\0\377' >"$ROOT/bin/sokutoku.lock"
for round in 1 2; do
    open_signin
    e2e_type "$win" "ゆき〜"
    [ "$round" = 2 ] && e2e_screenshot signin-approximate
    e2e_key "$win" Return
    end_in_chooser
done
[ "$(e2e_read_sjis "$LIST" | tr -d '\r')" = "$(printf '山田 太郎\nHanako\nゆき～')" ] ||
    e2e_fail "approximate name: $(e2e_read_sjis "$LIST" | cat -A)"

# --- 終了 ends the program and leaves the list as it was ------------------------------------------------
before=$(sha256sum "$LIST")
open_signin
e2e_screenshot signin-list
e2e_key "$win" alt+q
e2e_wait_exit "$APP_PID" 60
[ "$(sha256sum "$LIST")" = "$before" ] || e2e_fail "終了 changed the user list"
latest_trace | grep -q '■frmLogin.cmdEnd_Click$' || e2e_fail "no cmdEnd_Click entry"

e2e_pass
