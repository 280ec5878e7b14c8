#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program in a real X server with a real input method: ibus with Anthy, on a session bus
# of the test's own. What Anthy composes is the learner's to finish: Esc cancels a composition
# without opening the review over the answer box, the Enter that commits a composition is never
# judged, and the next Enter judges what was committed, with romaji input on as it is by default
# (the input method has the keys first, so the box's own romaji never sees them). Then, read at a
# pace, a composition begun before the deciding kana is お手つき, and Anthy's composition goes with
# the emptied box. Last, kana composed and committed in the pause after an answer never reach the
# next question.
#
# Usage: e2e_ime.sh MIROKASA X11_CLOSE_WINDOW
set -euo pipefail

session_bus=yes
source "$(dirname "$0")/xserver.sh"
exe=$1
closer=$2

source "$(dirname "$0")/scripttest.sh"
source "$(dirname "$0")/x11drill.sh"

on_failure() {
    [ -f "$work/run/log_KA.csv" ] && rows "$work/run/log_KA.csv" | sed 's/^/  log: /'
    true
}

# ibus-anthy is a Python program of the system's own: the system's python3 comes first.
export PATH=/usr/bin:/bin:$PATH
export HOME=$work/home XDG_RUNTIME_DIR=$work
mkdir -p "$HOME"
ibus-daemon --xim --daemonize --replace --panel=disable >"$work/ibus.out" 2>&1 ||
    fail "ibus-daemon did not start"
anthy_is_on() {
    ibus engine anthy >/dev/null 2>&1 || true
    [ "$(ibus engine 2>/dev/null)" = anthy ]
}
wait_for "Anthy as the input method" anthy_is_on
export QT_IM_MODULE=ibus

mkdir "$work/program" "$work/run" "$work/run2"
copy_program "$exe" "$work/program"
write_poem_file "$work/run/100all.dat"
scores=$work/program/score.dat

# open_drill RUN_DIR: starts the program there and its upper-phrase drill, with Anthy composing
# hiragana (Ctrl+J turns it on); sets pid, wid and log.
open_drill() {
    log=$1/log_KA.csv
    start_program "$1" "$work/program/mirokasa"
    pid=$started
    wid=$(window_of "$pid") || fail "the window did not appear"
    wait_for "the score file" test -f "$scores"
    # 上の句モード: Command2(0) at 196,48 of the client area.
    click_client "$wid" 334 60
    wait_for "the log header" sh -c "[ \$(iconv -f CP932 '$log' | wc -l) -ge 2 ]"
    timeout 5 xdotool windowfocus --sync "$wid" || true
    xdotool key ctrl+j
    sleep 0.3
}

caption() { xdotool getwindowname "$wid"; }

# ---- Compose, cancel, compose again, commit, judge --------------------------------------------

open_drill "$work/run"
xdotool type --delay 100 ka
sleep 0.3
xdotool key Escape
sleep 0.5
xdotool type --delay 100 aiueo
sleep 0.5
# This Enter ends the composition: the box holds あいうえお and nothing is judged.
xdotool key Return
sleep 1
[ "$(rows "$log" | wc -l)" -eq 2 ] || fail "the Enter that committed the composition was judged"
[ "$(caption)" = "ミロカサ" ] || fail "caption after the committing Enter: $(caption)"
xdotool key Return
wait_for "the caption after a correct answer" sh -c "[ \"\$(xdotool getwindowname $wid)\" = 'ミロカサ - 1 / 1問' ]"
close_program

mapfile -t logRows < <(rows "$log")
[ "${#logRows[@]}" -eq 3 ] || fail "log has ${#logRows[@]} rows, not 3: ${logRows[*]}"
answer='^([0-9]+),"かみのく[0-9]+","あいうえお","あいうえおかきくけこ",[0-9]+$'
[[ ${logRows[2]} =~ $answer ]] || fail "answer row: ${logRows[2]}"
echo "e2e ime: Esc cancelled the composition, the committing Enter was not judged, the next one was"

# ---- Read at a pace: a composition before the deciding kana is お手つき ----------------------

write_paced_poem_file "$work/run2/100all.dat"
rm "$scores"
printf '[reading]\nenabled=true\npace=0\n' >"$work/program/mirokasa.ini"
open_drill "$work/run2"
# At once: Anthy begins a composition, which is お手つき, and the composition is dropped.
xdotool type --delay 100 a
sleep 3.5
# Decided by now: this composition is the answer's.
xdotool type --delay 100 aiueo
sleep 0.5
xdotool key Return
sleep 0.5
xdotool key Return
# Right after its お手つき: a retry, counted apart from the first tries.
wait_for "the caption after the paced answer" sh -c "[ \"\$(xdotool getwindowname $wid)\" = 'ミロカサ - 0 / 1問（やり直しで正解 1）' ]"
close_program

mapfile -t logRows < <(rows "$log")
[ "${#logRows[@]}" -eq 3 ] || fail "paced log has ${#logRows[@]} rows, not 3: ${logRows[*]}"
# The box held あいうえお alone: the お手つき's composition did not come back with the answer.
answer='^([0-9]+),"あいうえお かきくけこ さしすせ[0-9]+","あいうえお","あいうえおかきくけこ",([0-9]+)$'
[[ ${logRows[2]} =~ $answer ]] || fail "paced answer row: ${logRows[2]}"
poem=${BASH_REMATCH[1]}
ticks=${BASH_REMATCH[2]}
mapfile -t scoreRows < <(rows "$scores")
expected=$(((ticks + 119998) / 2))
[ "${scoreRows[$((poem - 1))]}" = "$expected" ] ||
    fail "weight of poem $poem is ${scoreRows[$((poem - 1))]}, not $expected after お手つき"
echo "e2e ime: a composition before the deciding kana was お手つき, and its kana were dropped"

# ---- Kana composed and committed during the pause never reach the next question ---------------

mkdir "$work/run3"
write_poem_file "$work/run3/100all.dat"
rm "$scores" "$work/program/mirokasa.ini"
open_drill "$work/run3"
xdotool type --delay 100 aiueo
sleep 0.5
xdotool key Return
sleep 0.3
xdotool key Return
wait_for "the caption after the first answer" sh -c "[ \"\$(xdotool getwindowname $wid)\" = 'ミロカサ - 1 / 1問' ]"
# In the pause: a composition, and the Enter that would commit it.
xdotool type --delay 60 ka
xdotool key Return
sleep 2
xdotool type --delay 100 aiueo
sleep 0.5
xdotool key Return
sleep 0.3
xdotool key Return
wait_for "the caption after the second answer" sh -c "[ \"\$(xdotool getwindowname $wid)\" = 'ミロカサ - 2 / 2問' ]"
close_program

mapfile -t logRows < <(rows "$log")
[ "${#logRows[@]}" -eq 4 ] || fail "pause log has ${#logRows[@]} rows, not 4: ${logRows[*]}"
answer='^([0-9]+),"かみのく[0-9]+","あいうえお","あいうえおかきくけこ",[0-9]+$'
[[ ${logRows[3]} =~ $answer ]] || fail "the second answer took kana of the pause: ${logRows[3]}"
echo "e2e ime: kana composed during the pause did not reach the next question"
