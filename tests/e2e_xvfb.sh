#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program in a real X server: a copy of the executable and its two modules in a folder,
# started through a link from a third folder, with a poem file in the working directory; a pass and
# one correct answer typed with synthetic keys, then the window closed as a window manager closes
# it. Checks the score file, the log and the history it leaves. Then a second run with the upper phrase read at a pace: a key
# at once is お手つき, and an answer after the reading is timed from the deciding kana.
#
# Usage: e2e_xvfb.sh MIROKASA X11_CLOSE_WINDOW
set -euo pipefail

source "$(dirname "$0")/xserver.sh"
exe=$1
closer=$2

source "$(dirname "$0")/scripttest.sh"
source "$(dirname "$0")/x11drill.sh"

on_failure() {
    local f
    for f in "$work"/run*/log_KA.csv; do
        [ -f "$f" ] && iconv -f CP932 "$f" | sed "s/^/  $(basename "$(dirname "$f")") log: /"
    done
    true
}

mkdir "$work/program" "$work/run" "$work/bin"
copy_program "$exe" "$work/program"
# Started through a link, as an installed program is: its folder is still the real file's.
ln -s "$work/program/mirokasa" "$work/bin/mirokasa"

# Every poem has the same lower phrase, so whichever poem is drawn, its answer is known.
write_poem_file "$work/run/100all.dat"
map_kana_keys

scores=$work/program/score.dat
history=$work/program/history.sqlite

# open_program RUN_DIR: starts the program through its link in RUN_DIR and waits for its window
# and its score file; sets pid and wid.
open_program() {
    start_program "$1" ../bin/mirokasa
    pid=$started
    wid=$(window_of "$pid") || fail "the window did not appear"
    [ "$(xdotool getwindowname "$wid")" = "ミロカサ" ] || fail "caption at start: $(xdotool getwindowname "$wid")"
    wait_for "the score file" test -f "$scores"
}

# 上の句モード: Command2(0) at 196,48, 277 x 25 pixels of the client area; waits for the log header
# of the drill in the working folder $1.
start_upper_phrase_mode() {
    click_client "$wid" 334 60
    wait_for "the log header" sh -c "[ \$(iconv -f CP932 '$1/log_KA.csv' | wc -l) -ge 2 ]"
    timeout 5 xdotool windowfocus --sync "$wid" || true
}

wait_for_caption() {
    wait_for "the caption $1" sh -c "[ \"\$(xdotool getwindowname $wid)\" = '$1' ]"
}

# ---- A pass, then a correct answer, each timed from its own question ----------------------------

log=$work/run/log_KA.csv
open_program "$work/run"
wait_for "the history beside the program" test -f "$history"
start_upper_phrase_mode "$work/run"
# Some seconds on the first question, so that a time carried over into the next would show.
sleep 3
xdotool key Return
wait_for_caption 'ミロカサ - 0 / 1問'
# The caption changes before the pause after a pass; keys typed in it would wait for the next
# question and reach it all at once.
sleep 1.5
xdotool key --delay 100 "${kana[@]}"
xdotool key Return
# The same card drawn again after its pass is a retry of it, not a second question.
wait_for "the caption after the answer" sh -c "case \"\$(xdotool getwindowname $wid)\" in 'ミロカサ - 1 / 2問' | 'ミロカサ - 0 / 1問（やり直しで正解 1）') exit 0;; esac; exit 1"
close_program

# The log: two header rows, the pass row, the answer row.
mapfile -t logRows < <(rows "$log")
[ "${#logRows[@]}" -eq 4 ] || fail "log has ${#logRows[@]} rows, not 4: ${logRows[*]}"
[[ ${logRows[0]} == '"**","---- '*' ---- [MODE : 上の句/フル]"' ]] || fail "header 1: ${logRows[0]}"
[ "${logRows[1]}" = '"歌番号","出題","あなたの解答","正解","時間"' ] || fail "header 2: ${logRows[1]}"
pass='^[0-9]+,"かみのく[0-9]+","あいうえおかきくけこ","\*\*\* pass !! \*\*\*",([0-9]+)$'
[[ ${logRows[2]} =~ $pass ]] || fail "pass row: ${logRows[2]}"
passTicks=${BASH_REMATCH[1]}
answer='^([0-9]+),"かみのく([0-9]+)","あいうえお","あいうえおかきくけこ",([0-9]+)$'
[[ ${logRows[3]} =~ $answer ]] || fail "answer row: ${logRows[3]}"
poem=${BASH_REMATCH[1]}
ticks=${BASH_REMATCH[3]}
[ "${BASH_REMATCH[2]}" = "$poem" ] || fail "answer row mixes two poems: ${logRows[3]}"
# The pass took its three seconds with it; the answer, typed in about one, counts only its own.
[ "$passTicks" -ge 250 ] || fail "the pass row counts $passTicks ticks for three seconds"
[ "$ticks" -lt "$passTicks" ] || fail "the answer's $ticks ticks run on from the pass's $passTicks"
[ "$ticks" -ge 20 ] || fail "the answer typed over half a second took $ticks ticks"

# The score file, beside the real program: the answered poem's weight is the mean of its answer time
# and 99999, halves dropped; every other weight is still 99999.
mapfile -t scoreRows < <(rows "$scores")
[ "${#scoreRows[@]}" -eq 102 ] || fail "score file has ${#scoreRows[@]} rows, not 102"
expected=$(((ticks + 99999) / 2))
for i in $(seq 0 99); do
    want=99999
    [ $((i + 1)) -eq "$poem" ] && want=$expected
    [ "${scoreRows[$i]}" = "$want" ] || fail "weight of poem $((i + 1)) is ${scoreRows[$i]}, not $want"
done
[ "${scoreRows[100]}" = "0,2,1" ] || fail "settings row: ${scoreRows[100]}"
[ "${scoreRows[101]}" = "0,0,0,0,0" ] || fail "last row: ${scoreRows[101]}"

# The history: one drill in 上の句モード, フル, judged length 5, and its two answers with the
# results and ticks the log shows, each with the weights it moved between.
[ "$(sqlite3 "$history" 'PRAGMA integrity_check')" = ok ] || fail "the history is not whole"
drills=$(sqlite3 "$history" 'SELECT mode, question_length, judged_length, drill_set FROM drill')
[ "$drills" = "0|0|5|全札" ] || fail "drill rows: $drills"
mapfile -t answers < <(sqlite3 "$history" \
    'SELECT drill, poem, result, ticks, typed, weight_before, weight_after FROM answer ORDER BY id')
[ "${#answers[@]}" -eq 2 ] || fail "history has ${#answers[@]} answers, not 2: ${answers[*]}"
passPoem=$(echo "${logRows[2]}" | cut -d, -f1)
[ "${answers[0]}" = "1|$((passPoem - 1))|pass|$passTicks||99999.0|99999.0" ] ||
    fail "first answer in the history: ${answers[0]}"
[ "${answers[1]}" = "1|$((poem - 1))|correct|$ticks|あいうえお|99999.0|$(((ticks + 99999) / 2)).0" ] ||
    fail "second answer in the history: ${answers[1]}"

echo "e2e: pass after $passTicks ticks, poem $poem answered after $ticks ticks, weight now $expected"

# ---- Read at a pace: お手つき, then an answer timed from the deciding kana ----------------------

mkdir "$work/run2"
write_paced_poem_file "$work/run2/100all.dat"
rm "$scores"
printf '[reading]\nenabled=true\npace=0\n' >"$work/program/mirokasa.ini"
log=$work/run2/log_KA.csv
open_program "$work/run2"
start_upper_phrase_mode "$work/run2"
# At once: お手つき, with no row in the log.
xdotool key "${kana[0]}"
sleep 4
xdotool key --delay 100 "${kana[@]}"
xdotool key Return
# Right after its お手つき: a retry, counted apart from the first tries.
wait_for_caption 'ミロカサ - 0 / 1問（やり直しで正解 1）'
close_program

mapfile -t logRows < <(rows "$log")
[ "${#logRows[@]}" -eq 3 ] || fail "paced log has ${#logRows[@]} rows, not 3: ${logRows[*]}"
answer='^([0-9]+),"あいうえお かきくけこ さしすせ[0-9]+","あいうえお","あいうえおかきくけこ",([0-9]+)$'
[[ ${logRows[2]} =~ $answer ]] || fail "paced answer row: ${logRows[2]}"
poem=${BASH_REMATCH[1]}
ticks=${BASH_REMATCH[2]}
# About 4.5 s after the question showed, but less than 2 s after its deciding kana.
[ "$ticks" -lt 300 ] || fail "the paced answer's $ticks ticks count the reading of the kimariji"
# お手つき raised the weight by a fifth before the answer averaged it.
mapfile -t scoreRows < <(rows "$scores")
expected=$(((ticks + 119998) / 2))
[ "${scoreRows[$((poem - 1))]}" = "$expected" ] ||
    fail "weight of poem $poem is ${scoreRows[$((poem - 1))]}, not $expected after お手つき"

# The history keeps the お手つき that the log has no row for, with the answer after it.
mapfile -t answers < <(sqlite3 "$history" 'SELECT poem, result FROM answer WHERE drill = 2 ORDER BY id')
[ "${answers[*]}" = "$((poem - 1))|otetsuki $((poem - 1))|correct" ] ||
    fail "paced answers in the history: ${answers[*]}"

echo "e2e: read at a pace, お手つき then poem $poem answered $ticks ticks after its deciding kana"
