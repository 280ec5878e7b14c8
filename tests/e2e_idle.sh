#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program in a real X server, through the idle minute: a question of the upper-phrase
# drill left untouched for 65 s is held; the key that wakes it is dropped, not typed; the answer
# typed a second later is logged with the time since the wake only, not the idle minute, and
# score.dat's new weight for the poem follows that short time.
#
# Usage: e2e_idle.sh MIROKASA X11_CLOSE_WINDOW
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


start_program "$work/run" "$work/program/mirokasa"
pid=$started
wid=$(window_of "$pid") || fail "the window did not appear"
wait_for "the score file" test -f "$scores"
click_client "$wid" 334 60
wait_for "the log header" sh -c "[ \$(iconv -f CP932 '$log' | wc -l) -ge 2 ]"
timeout 5 xdotool windowfocus --sync "$wid" || true
opened=$(date +%s)

# ---- The question left alone past the idle minute ----------------------------------------------
sleep 65
[ "$(answer_rows | wc -l)" -eq 0 ] || fail "an answer was logged while the question was left alone"

# The waking key is one of the answer's own: were it typed, the answer would read ああいうえお.
xdotool key "${kana[0]}"
sleep 1
xdotool key --delay 50 "${kana[@]}"
xdotool key Return
wait_for "the answer after the idle minute" sh -c "xdotool getwindowname $wid | grep -q ' - 1 / 1問'"
waited=$(($(date +%s) - opened))
close_program

mapfile -t answers < <(answer_rows)
[ "${#answers[@]}" -eq 1 ] || fail "the log holds ${#answers[@]} answers, not 1"
re='^([0-9]+),"[^"]*","([^"]*)","[^"]*",([0-9]+)$'
[[ ${answers[0]} =~ $re ]] || fail "not an answer row: ${answers[0]}"
poem=${BASH_REMATCH[1]} typed=${BASH_REMATCH[2]} ticks=${BASH_REMATCH[3]}
[ "$typed" = "あいうえお" ] || fail "the waking key was typed: the answer reads $typed"
# The second after the wake and the typing count; the 65 s before it do not. Ticks are hundredths
# of a second; the lower bound is loose for a loaded machine.
[ "$ticks" -ge 50 ] || fail "the time after the wake was not counted: $ticks ticks"
[ "$ticks" -lt 500 ] || fail "the idle minute was counted: the answer took $ticks ticks"

# A fresh poem's weight of 99999 meets the answer's time halfway; ~61 s would have given ~53000.
mapfile -t scoreRows < <(rows "$scores")
weight=${scoreRows[$((poem - 1))]}
[ "$weight" = "$(((ticks + 99999) / 2))" ] ||
    fail "poem $poem's weight is $weight, not $(((ticks + 99999) / 2)) for $ticks ticks"
echo "idle: left ${waited} s, poem $poem answered in $ticks ticks, its weight now $weight"
