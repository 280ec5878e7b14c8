#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program in a real X server, over the committed poem file: 練習 > 決まり字変化 from the
# keyboard grows the window for its field; a match of seed 20261224 at the count level, five
# reads answered (the first change missed, one count too many), ended with Esc; its results left
# with Esc give the window back its size; the history keeps the run as a session with the
# changes caught, missed and mistaken. Started again, kimariji typed in romaji are judged as kana,
# and a SIGTERM in the middle of a run keeps it in the history as unfinished.
#
# Usage: e2e_kimariji.sh MIROKASA
set -euo pipefail

source "$(dirname "$0")/xserver.sh"
exe=$1

source "$(dirname "$0")/scripttest.sh"
source "$(dirname "$0")/x11drill.sh"

on_failure() {
    [ -f "$history" ] && sqlite3 "$history" 'SELECT * FROM session' | sed 's/^/  session: /'
    true
}

mkdir "$work/program" "$work/run"
copy_program "$exe" "$work/program"
cp "$(dirname "$0")/../data/100all.dat" "$work/run/100all.dat"
history=$work/program/history.sqlite
seed=20261224
# What the learner answers at each read: how many kimariji changed. The first read of the seed
# changes one and the second one; the other three change none.
counts=(0 2 0 0 0)

height_of() {
    local WIDTH HEIGHT X Y SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$HEIGHT"
}

start_program "$work/run" "$work/program/mirokasa"
pid=$started
wid=$(window_of "$pid") || fail "the window did not appear"
wait_for "the history" test -f "$history"
timeout 5 xdotool windowfocus --sync "$wid" || true
own=$(height_of "$wid")

# ---- 練習 > 決まり字変化 from the keyboard ------------------------------------------------------
xdotool key alt+p
sleep 0.3
xdotool key k
wait_for "the window grown for the field" sh -c "[ \$(xdotool getwindowgeometry --shell $wid | sed -n 's/^HEIGHT=//p') -gt $own ]"
echo "決まり字変化: the window grew from $own to $(height_of "$wid") pixels"

# ---- A seeded match at the count level: the seed typed, 枚数だけ by its access key, Enter -------
xdotool key ctrl+a
xdotool type --delay 50 "$seed"
# The access key gives 枚数だけ the focus and clicks it a moment later; Space checks it now, so
# Enter cannot come before it whatever the machine's load.
xdotool key alt+k
xdotool key space
xdotool key Return
for i in 0 1 2 3 4; do
    sleep 0.2
    xdotool key ctrl+a "${counts[$i]}"
    xdotool key Return # judged
    sleep 0.2
    [ "$i" -lt 4 ] && xdotool key Return # the next card is read
done
sleep 0.2
xdotool key Escape # the run ends with the five answered: its results
wait_for "the run in the history" sh -c "[ -n \"\$(sqlite3 '$history' \"SELECT id FROM session WHERE kind = 'kimariji'\")\" ]"
xdotool key Escape # 終わる
wait_for "the window back at its size" sh -c "[ \$(xdotool getwindowgeometry --shell $wid | sed -n 's/^HEIGHT=//p') -eq $own ]"
echo "決まり字変化: closed, the window back at $own pixels"

kill -TERM "$pid"
ended_well "$pid" 100 "SIGTERM"

[ "$(sqlite3 "$history" 'PRAGMA integrity_check')" = ok ] || fail "the history is not whole"
run=$(sqlite3 "$history" "SELECT seed, field_mode, level, planned, asked, finished, changes, caught,
    missed, mistaken, started <= ended, total_ticks > 0 FROM session WHERE kind = 'kimariji'")
# Two changes to catch: the first missed, the second caught, and one count too many.
[ "$run" = "$seed|0|count|100|5|0|2|1|1|1|1|1" ] || fail "the run in the history: $run"
echo "決まり字変化: five reads judged and kept: $run"

# ---- Started again: the kimariji typed in romaji, and a SIGTERM in the middle of a run -----------
# ローマ字入力 is on, as on a first start. The first read of the seed changes やまが to やま, the
# second ちぎりき to ちぎ: typed yama and tigi, both judged right. The third read is open when
# SIGTERM comes; the run is kept, unfinished, with the two answered.
start_program "$work/run" "$work/program/mirokasa"
pid=$started
wid=$(window_of "$pid") || fail "the window did not appear again"
timeout 5 xdotool windowfocus --sync "$wid" || true
xdotool key alt+p
sleep 0.3
xdotool key k
wait_for "the window grown for the field again" sh -c "[ \$(xdotool getwindowgeometry --shell $wid | sed -n 's/^HEIGHT=//p') -gt $own ]"
xdotool key ctrl+a
xdotool type --delay 50 "$seed"
xdotool key Return
for typed in yama tigi; do
    sleep 0.3
    xdotool type --delay 50 "$typed"
    xdotool key Return # judged
    sleep 0.3
    xdotool key Return # the next card is read
done
sleep 0.3
kill -TERM "$pid"
ended_well "$pid" 100 "SIGTERM during a run"
run=$(sqlite3 "$history" "SELECT seed, level, planned, asked, finished, changes, caught, missed,
    mistaken FROM session WHERE kind = 'kimariji' AND level = 'typed'")
[ "$run" = "$seed|typed|100|2|0|2|2|0|0" ] || fail "the run ended by SIGTERM in the history: '$run'"
echo "決まり字変化: yama and tigi judged right, the run kept unfinished at SIGTERM: $run"
