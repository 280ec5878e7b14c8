#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program in a real X server, through the drill's states: a close in the pause after a
# correct answer, by SIGTERM and by the close button, ends the program at once with the answer's
# new weight saved; Enter held over a correct answer's pause judges once; after another window
# took the keyboard and a Return, the first Enter is judged; 使い方 open for 4 s adds nothing to
# the answer's time; SIGTERM or the close button with 使い方's box up ends the program at once.
# The window's accessible description names the state the script waits on.
#
# Usage: e2e_states.sh MIROKASA X11_CLOSE_WINDOW
set -euo pipefail

source "$(dirname "$0")/xserver.sh"
exe=$1
closer=$2

source "$(dirname "$0")/scripttest.sh"
source "$(dirname "$0")/x11drill.sh"

on_failure() {
    [ -f "$log" ] && rows "$log" | sed 's/^/  log: /'
    true
}

drill_folders "$exe"
wrong=(U304A U304A U304A U304A U304A) # おおおおお


# Starts the program on fresh scores and its upper-phrase drill; sets pid and wid.
start_drill() {
    rm -f "$log" "$scores"
    start_program "$work/run" "$work/program/mirokasa" "$1"
    pid=$started
    wid=$(window_of "$pid") || fail "the window did not appear"
    wait_for "the score file" test -f "$scores"
    click_client "$wid" 334 60
    wait_for "the log header" sh -c "[ \$(iconv -f CP932 '$log' | wc -l) -ge 2 ]"
    timeout 5 xdotool windowfocus --sync "$wid" || true
}

# weight_saved: whether score.dat holds the weight the last correct answer in the log gave.
weight_saved() {
    local row re='^([0-9]+),"[^"]*","あいうえお","[^"]*",([0-9]+)$'
    row=$(answer_rows | tail -n 1)
    [[ $row =~ $re ]] || fail "no correct answer row: $row"
    local poem=${BASH_REMATCH[1]} ticks=${BASH_REMATCH[2]}
    mapfile -t scoreRows < <(rows "$scores")
    [ "${scoreRows[$((poem - 1))]}" = "$(((ticks + 99999) / 2))" ]
}

# correct_answer: types the answer and Enter, and waits until the drill shows the pause.
correct_answer() {
    xdotool key --delay 50 "${kana[@]}"
    xdotool key Return
    wait_for "the caption after the correct answer" sh -c "xdotool getwindowname $wid | grep -q ' - 1 / 1問'"
}

# ---- SIGTERM in the pause --------------------------------------------------------------------
start_drill sigterm
correct_answer
sleep 0.2
kill -TERM "$pid"
ends_within "$pid" 5 || fail "SIGTERM in the pause: the program did not end within 0.5 s"
wait "$pid" || fail "SIGTERM in the pause: the program ended with a failure"
pid=
weight_saved || fail "SIGTERM in the pause: the answer's new weight is not in score.dat"
echo "SIGTERM in the pause: ended within 0.5 s, the new weight saved"

# ---- The close button in the pause, asked again every 0.1 s: Qt may drop a lone request -------
start_drill closebutton
correct_answer
sleep 0.2
closed=
for _ in 1 2 3 4 5; do
    "$closer" "$wid" 2>/dev/null || true
    if ends_within "$pid" 1; then
        closed=yes
        break
    fi
done
[ -n "$closed" ] || fail "close button in the pause: the program did not end within 0.5 s"
wait "$pid" || fail "close button in the pause: the program ended with a failure"
pid=
weight_saved || fail "close button in the pause: the answer's new weight is not in score.dat"
echo "close button in the pause: ended within 0.5 s, the new weight saved"

# ---- Enter held for 3 s over a correct answer: its pause ends, the repeats still judge nothing --
start_drill held
xdotool key --delay 50 "${kana[@]}"
xdotool keydown Return
sleep 3
xdotool keyup Return
sleep 0.3
close_program
[ "$(rows "$log" | grep -c 'pass !!')" -eq 0 ] || fail "Enter held for 3 s passed the next question"
[ "$(answer_rows | wc -l)" -eq 1 ] || fail "Enter held for 3 s judged $(answer_rows | wc -l) answers"
echo "held Enter: one judged answer"

# ---- Another window takes the keyboard and a Return; back in the drill the first Enter judges ---
start_drill other
start_program "$work/run" "$work/program/mirokasa" second
second=$started
box=$(window_of "$second") || fail "the second start showed no message"
timeout 5 xdotool windowfocus --sync "$box" || true
xdotool mousemove --window "$wid" --sync 5 5
xdotool key Return
ends_within "$second" 50 || fail "the second start did not end after its message"
wait "$second" || true
timeout 5 xdotool windowfocus --sync "$wid" || true
xdotool key --delay 50 "${kana[@]}"
xdotool key Return
wait_for "the first Enter judged" sh -c "xdotool getwindowname $wid | grep -q ' - 1 / 1問'"
close_program
echo "after another window's Return: the first Enter was judged"

# ---- 使い方 open for 4 s: the question's time waits ---------------------------------------------
start_drill guide
xdotool key alt+h
sleep 0.3
xdotool key u
other_window() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -v "^$wid\$" | head -n 1; }
wait_for "使い方" sh -c "[ -n \"\$(xdotool search --onlyvisible --pid $pid 2>/dev/null | grep -v '^$wid\$')\" ]"
guide=$(other_window)
sleep 4
timeout 5 xdotool windowfocus --sync "$guide" || true
xdotool key Return
sleep 0.5
timeout 5 xdotool windowfocus --sync "$wid" || true
xdotool key --delay 50 "${kana[@]}"
xdotool key Return
wait_for "the answer after 使い方" sh -c "xdotool getwindowname $wid | grep -q ' - 1 / 1問'"
close_program
re=',([0-9]+)$'
[[ $(answer_rows | tail -n 1) =~ $re ]] || fail "no answer row after 使い方"
ticks=${BASH_REMATCH[1]}
# About a second and a half of typing and waiting around the box; the box's 4 s are not counted.
[ "$ticks" -lt 300 ] || fail "使い方 open for 4 s: the answer took $ticks ticks"
echo "使い方 open for 4 s: the answer took $ticks ticks"

# ---- SIGTERM with 使い方's box up ends the program at once, the box with it ---------------------
open_guide() {
    xdotool key alt+h
    sleep 0.3
    xdotool key u
    wait_for "使い方" sh -c "[ -n \"\$(xdotool search --onlyvisible --pid $pid 2>/dev/null | grep -v '^$wid\$')\" ]"
}
start_drill guidesigterm
correct_answer
open_guide
kill -TERM "$pid"
ends_within "$pid" 5 || fail "SIGTERM with 使い方 up: the program did not end within 0.5 s"
wait "$pid" || fail "SIGTERM with 使い方 up: the program ended with a failure"
pid=
weight_saved || fail "SIGTERM with 使い方 up: the answer's new weight is not in score.dat"
echo "SIGTERM with 使い方 up: ended within 0.5 s, the new weight saved"


# ---- The close button with 使い方's box up, asked again every 0.1 s: the box is modeless, so the
# window's close is not refused under it -------------------------------------------------------
start_drill guideclose
correct_answer
open_guide
closed=
for _ in 1 2 3 4 5; do
    "$closer" "$wid" 2>/dev/null || true
    if ends_within "$pid" 1; then
        closed=yes
        break
    fi
done
[ -n "$closed" ] || fail "close button with 使い方 up: the program did not end"
wait "$pid" || fail "close button with 使い方 up: the program ended with a failure"
pid=
weight_saved || fail "close button with 使い方 up: the answer's new weight is not in score.dat"
echo "close button with 使い方 up: ended at once, the new weight saved"
