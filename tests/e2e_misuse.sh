#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program in a real X server, used carelessly: a burst of Enter and a held Enter, each
# followed at once by a close request; a second start on the same program folder; a kill -9 in
# the middle of a drill, then a new start on the lock the killed copy left.
#
# Usage: e2e_misuse.sh MIROKASA X11_CLOSE_WINDOW
set -euo pipefail

source "$(dirname "$0")/xserver.sh"
exe=$1
closer=$2

source "$(dirname "$0")/scripttest.sh"
source "$(dirname "$0")/x11drill.sh"

on_failure() {
    [ -f "$log" ] && iconv -f CP932 "$log" | sed 's/^/  log: /'
    true
}

# The executable with the modules it loads, as it is installed.
drill_folders "$exe"
wrong=(U304A U304A U304A U304A U304A) # おおおおお, judged wrong

answer_rows() { # the log's answer rows, without the two header rows of each block
    [ -f "$log" ] || return 0
    rows "$log" | grep -v '^"\*\*"' | grep -v '^"歌番号"' | grep -v 'pass !!' || true
}

headers_at_least() { # whether the log holds at least $1 blocks
    [ -f "$log" ] && [ "$(rows "$log" | grep -c '^"歌番号"')" -ge "$1" ]
}

# Starts the program, waits for its window and starts the upper-phrase mode; sets pid and wid.
start_drill() {
    start_program "$work/run" "$work/program/mirokasa" "${1:-program}"
    pid=$started
    wid=$(window_of "$pid") || fail "the window did not appear"
    click_client "$wid" 334 60
    wait_for "the log header" headers_at_least "$2"
    timeout 5 xdotool windowfocus --sync "$wid" || true
}

# Asks the window to close and checks that the program ends within 1.5 s.
close_promptly() {
    local what=$1 start end
    start=$(date +%s%N)
    "$closer" "$wid" || fail "could not send WM_DELETE_WINDOW"
    ends_within "$pid" 50 || fail "$what: the program did not end after its window was closed"
    end=$(date +%s%N)
    wait "$pid" || fail "$what: the program ended with a failure"
    pid=
    [ $(((end - start) / 1000000)) -le 1500 ] ||
        fail "$what: the window took $(((end - start) / 1000000)) ms to close"
}

# ---- A burst of 100 Enters, 10 ms apart, on a wrong answer: each judged one sounds 400 ms.
start_drill burst 1
xdotool key --delay 50 "${wrong[@]}"
returns=()
for _ in $(seq 100); do returns+=(Return); done
before=$(date +%s%N)
xdotool key --delay 10 "${returns[@]}"
after=$(date +%s%N)
close_promptly "after a burst"
judged=$(answer_rows | wc -l)
# Only a press that came after the last tone had ended is judged: one per 400 ms at most.
most=$(((after - before) / 1000000 / 400 + 2))
[ "$judged" -ge 1 ] && [ "$judged" -le "$most" ] ||
    fail "a burst of 100 Enters in $(((after - before) / 1000000)) ms judged $judged answers, not 1 to $most"
echo "burst: 100 Enters in $(((after - before) / 1000000)) ms judged $judged times"

# ---- Enter held for 3 s: the window system repeats it, and only the first press judges.
# Fresh scores: the burst's wrong answers raised a poem that this drill may draw again.
rm -f "$log" "$scores"
start_drill hold 1
xdotool key --delay 50 "${wrong[@]}"
xdotool keydown Return
sleep 3
xdotool keyup Return
close_promptly "after a held Enter"
judged=$(answer_rows | wc -l)
[ "$judged" -eq 1 ] || fail "Enter held for 3 s judged $judged answers, not 1"
# The poem's weight rose by a fifth once, not sixty times.
grep -qx 119998 <(rows "$scores") || fail "the held Enter's poem does not weigh 119998"
echo "hold: one judged answer"

# ---- A second start on the same folder says so, raises the first window and touches no file.
rm -f "$log" "$scores"
start_program "$work/run" "$work/program/mirokasa" first
pid=$started
wid=$(window_of "$pid") || fail "the first window did not appear"
wait_for "the default score file" test -f "$scores"
snapshot() { (cd "$work" && find program run -printf '%p %s %T@\n' | sort && md5sum program/score.dat); }
files=$(snapshot)
start_program "$work/run" "$work/program/mirokasa" second
second=$started
box=$(window_of "$second") || fail "the second start showed no message"
[ "$(xdotool getwindowname "$box")" = "ミロカサ" ] || fail "message caption: $(xdotool getwindowname "$box")"
grep -q 'ミロカサはすでに起動しています。' "$work/second.out" || fail "the second start did not say it"
timeout 5 xdotool windowfocus --sync "$box" || true
# With no window manager, X takes a focus request only if it is newer than the last focus
# change: the pointer over the first window gives that copy a newer event time.
xdotool mousemove --window "$wid" --sync 5 5
xdotool key Return
ends_within "$second" 50 || fail "the second start did not end after its message"
status=0
wait "$second" || status=$?
[ "$status" -eq 0 ] || fail "the second start ended with status $status"
[ "$(snapshot)" = "$files" ] || fail "the second start touched files: $(diff <(echo "$files") <(snapshot))"
focused() { [ "$(xdotool getwindowfocus)" = "$wid" ]; }
wait_for "the running window brought to the front" focused
close_promptly "the first copy"
echo "second start: refused, first window raised, no file touched"

# ---- kill -9 in the middle of a drill: every answer that changed a weight is in score.dat.
rm -f "$log" "$scores"
start_drill killed 1
xdotool key --delay 50 "${wrong[@]}"
xdotool key Return
sleep 1
xdotool key ctrl+a
xdotool key --delay 50 "${kana[@]}"
xdotool key Return
sleep 2
xdotool key --delay 50 "${wrong[@]}"
xdotool key Return
sleep 1
wait_for "three answers in the log" sh -c "[ \$(iconv -f CP932 '$log' | wc -l) -ge 5 ]"
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
pid=
declare -A weight
while IFS= read -r row; do
    re='^([0-9]+),"[^"]*","([^"]*)","[^"]*",([0-9]+)$'
    [[ $row =~ $re ]] || fail "answer row: $row"
    poem=${BASH_REMATCH[1]}
    w=${weight[$poem]:-99999}
    if [ "${BASH_REMATCH[2]}" = "あいうえお" ]; then
        weight[$poem]=$(((BASH_REMATCH[3] + w) / 2))
    else
        weight[$poem]=$((w * 12 / 10))
    fi
done < <(answer_rows)
[ "${#weight[@]}" -ge 1 ] || fail "no answer was logged"
mapfile -t scoreRows < <(rows "$scores")
[ "${#scoreRows[@]}" -eq 102 ] || fail "score file has ${#scoreRows[@]} rows after the kill"
for poem in "${!weight[@]}"; do
    [ "${scoreRows[$((poem - 1))]}" = "${weight[$poem]}" ] ||
        fail "poem $poem weighs ${scoreRows[$((poem - 1))]} after the kill, not ${weight[$poem]}"
done
echo "kill -9: ${#weight[@]} answered poems kept their new weights"

# ---- A new start takes over the lock the killed copy left.
start_program "$work/run" "$work/program/mirokasa" restarted
pid=$started
wid=$(window_of "$pid") || fail "no window after the kill: the stale lock was not taken over"
grep -q 'すでに起動' "$work/restarted.out" && fail "the new start took the killed copy for a running one"
close_promptly "the new start"
echo "restart after kill -9: the stale lock was taken over"
