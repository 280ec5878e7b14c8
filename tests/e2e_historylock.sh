#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program with its history held by another program: sqlite3 takes the history's write
# lock before a drill of ten answers and keeps it past the close. The close still ends the program
# at once, the answers wait beside the history, and the next start writes every one of them once.
#
# Usage: e2e_historylock.sh MIROKASA X11_CLOSE_WINDOW
set -euo pipefail

source "$(dirname "$0")/xserver.sh"
exe=$1
closer=$2

source "$(dirname "$0")/scripttest.sh"
source "$(dirname "$0")/x11drill.sh"

history=$work/program/history.sqlite
unsaved=$history.unsaved
holder=

on_failure() {
    if [ -n "$pid" ]; then
        for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
            echo "  window $w: $(xdotool getwindowname "$w")"
        done
        command -v import >/dev/null && import -window root "/tmp/historylock-failure.png" || true
    fi
    [ -f "$history" ] && sqlite3 "$history" 'SELECT id, drill, poem, result FROM answer' | sed 's/^/  answer: /'
    [ -f "$unsaved" ] && sed 's/^/  unsaved: /' "$unsaved" | head -n 20
    true
}
stop_holder() {
    if [ -n "$holder" ]; then
        echo 'ROLLBACK;' >&3 || true
        exec 3>&-
        wait "$holder" || true
        holder=
    fi
}
trap 'stop_holder; cleanup' EXIT

mkdir "$work/program" "$work/run"
copy_program "$exe" "$work/program"
write_poem_file "$work/run/100all.dat"
map_kana_keys

open_program() {
    start_program "$work/run" "$work/program/mirokasa" "$1"
    pid=$started
    wid=$(window_of "$pid") || fail "the window did not appear"
    wait_for "the history beside the program" test -f "$history"
}

wait_for_caption() {
    wait_for "the caption $1" sh -c "[ \"\$(xdotool getwindowname $wid)\" = '$1' ]"
}

answer_count() {
    sqlite3 "$history" 'SELECT count(*) FROM answer'
}

# ---- A drill of ten answers while sqlite3 holds the history's write lock ------------------------

open_program first
# Until the module has opened the file, the history is not yet at its version.
wait_for "the history's tables" sh -c "[ \"\$(sqlite3 '$history' 'PRAGMA user_version')\" -ge 5 ]"
click_client "$wid" 334 60
wait_for "the log header" sh -c "[ \$(iconv -f CP932 '$work/run/log_KA.csv' | wc -l) -ge 2 ]"
timeout 5 xdotool windowfocus --sync "$wid" || true

mkfifo "$work/holder.in"
sqlite3 "$history" <"$work/holder.in" >"$work/holder.out" 2>&1 &
holder=$!
exec 3>"$work/holder.in"
echo "BEGIN EXCLUSIVE; INSERT INTO drill VALUES (9999, 'x', 0, 0, 5, 'x'); SELECT 'held';" >&3
wait_for "sqlite3 to hold the lock" grep -q held "$work/holder.out"

# other_window: a visible window of the program other than its main one, if any.
other_window() {
    xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$wid" | head -n 1
}

for k in $(seq 1 10); do
    xdotool key --delay 60 "${kana[@]}"
    xdotool key Return
    wait_for_caption "ミロカサ - $k / ${k}問"
    if [ "$k" = 1 ]; then
        # The first answer that waits says so once, in a box of its own; it is closed.
        wait_for "the message that the history is held" sh -c "[ -n \"\$(xdotool search --onlyvisible --pid $pid | grep -vx $wid)\" ]"
        box=$(other_window)
        timeout 5 xdotool windowfocus --sync "$box" || true
        xdotool key Return
        wait_for "the message to close" sh -c "[ -z \"\$(xdotool search --onlyvisible --pid $pid | grep -vx $wid)\" ]"
        sleep 0.5
        timeout 5 xdotool windowfocus --sync "$wid" || true
    fi
    sleep 3
done
[ "$(answer_count)" = 0 ] || fail "answers went in past another program's lock"

start=$(date +%s%N)
"$closer" "$wid" || fail "could not send WM_DELETE_WINDOW"
ended_well "$pid" 30 "its window was closed with the history held"
end=$(date +%s%N)
took=$(((end - start) / 1000000))
[ "$took" -le 2000 ] || fail "the program took $took ms to end with its history held"
echo "closed with the history held in $took ms"
[ -f "$unsaved" ] || fail "no answers kept beside the history"
[ "$(answer_count)" = 0 ] || fail "answers went in past another program's lock"
stop_holder

# ---- The next start writes them, once -----------------------------------------------------------

for run in second third; do
    open_program "$run"
    wait_for "the kept answers to go in" sh -c "[ ! -f '$unsaved' ]"
    close_program
    [ "$(answer_count)" = 10 ] || fail "$run start: $(answer_count) answers in the history, not 10"
done
[ "$(sqlite3 "$history" 'PRAGMA integrity_check')" = ok ] || fail "the history is not whole"
[ "$(sqlite3 "$history" 'SELECT count(DISTINCT drill) FROM answer')" = 1 ] ||
    fail "the ten answers are not in one drill"
[ "$(sqlite3 "$history" "SELECT count(*) FROM answer WHERE result = 'correct'")" = 10 ] ||
    fail "the answers are not the ten correct ones"
[ "$(sqlite3 "$history" "SELECT count(*) FROM session WHERE kind = 'open' AND ended IS NOT NULL")" = 1 ] ||
    fail "the drill's session row: $(sqlite3 "$history" 'SELECT * FROM session')"
echo "the next start wrote the 10 answers once"
