#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program in a real X server: a copy of the executable alone in a folder, started through
# a link from a third folder, with a poem file in the working directory; one correct answer and one
# pass typed with synthetic keys, then the window closed as a window manager closes it. Checks the
# score file and the log it leaves.
#
# Usage: e2e_xvfb.sh MIROKASA X11_CLOSE_WINDOW
set -euo pipefail

if [ "${1:-}" != --inside ]; then
    # -noreset keeps the keyboard map below while no client is connected.
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash "$0" --inside "$@"
fi
shift
exe=$1
closer=$2

source "$(dirname "$0")/scripttest.sh"

on_failure() {
    [ -f "$work/run/log_KA.csv" ] && iconv -f CP932 "$work/run/log_KA.csv" | sed 's/^/  log: /'
    true
}

rows() { # the rows of a code page 932 record file, as UTF-8 without CR
    iconv -f CP932 -t UTF-8 "$1" | tr -d '\r'
}

mkdir "$work/program" "$work/run" "$work/bin"
cp "$exe" "$work/program/mirokasa"
# Started through a link, as an installed program is: its folder is still the real file's.
ln -s "$work/program/mirokasa" "$work/bin/mirokasa"

# Every poem has the same lower phrase, so whichever poem is drawn, its answer is known.
for i in $(seq 1 100); do
    printf '%d,"歌%d","かみのく%d","あいうえお かきくけこ","詠み人%d","よみびと","かみ"\r\n' \
        "$i" "$i" "$i" "$i"
done | iconv -f UTF-8 -t CP932 >"$work/run/100all.dat"

# The keys for the answer are on the keyboard map before the program starts. Otherwise xdotool
# remaps a spare key for each character and maps it back at once, and a program that reads the key
# after that sees the wrong character.
mapfile -t spare < <(xmodmap -pke | awk '$1 == "keycode" && $2 > 8 && NF == 3 { print $2 }' | head -n 5)
[ "${#spare[@]}" -eq 5 ] || fail "no spare keycodes for the answer"
kana=(U3042 U3044 U3046 U3048 U304A) # あいうえお
for i in 0 1 2 3 4; do
    xmodmap -e "keycode ${spare[$i]} = ${kana[$i]} ${kana[$i]}"
done

log=$work/run/log_KA.csv
scores=$work/program/score.dat

# No sound server: tones keep their length in silence.
(cd "$work/run" && exec env PULSE_SERVER="unix:$work/no-sound-server" \
    XDG_RUNTIME_DIR="$work" ../bin/mirokasa) >"$work/program.out" 2>&1 &
pid=$!

wid=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1) ||
    fail "the window did not appear"
[ -n "$wid" ] || fail "the window did not appear"
title() { xdotool getwindowname "$wid"; }
[ "$(title)" = "ミロカサ" ] || fail "caption at start: $(title)"
wait_for "the default score file" test -f "$scores"

# 上の句モード: Command2(0) at 196,48, 277 x 25 pixels of the client area.
click_client "$wid" 334 60
wait_for "the log header" sh -c "[ \$(iconv -f CP932 '$log' | wc -l) -ge 2 ]"
timeout 5 xdotool windowfocus --sync "$wid" || true

xdotool key --delay 100 "${kana[@]}"
xdotool key Return
wait_for "the caption after a correct answer" sh -c "[ \"\$(xdotool getwindowname $wid)\" = 'ミロカサ - 1 / 1問' ]"
xdotool key Return
wait_for "the caption after a pass" sh -c "[ \"\$(xdotool getwindowname $wid)\" = 'ミロカサ - 1 / 2問' ]"

"$closer" "$wid" || fail "could not send WM_DELETE_WINDOW"
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end after its window was closed"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status"

# The log: two header rows, the answer row, the pass row.
mapfile -t logRows < <(rows "$log")
[ "${#logRows[@]}" -eq 4 ] || fail "log has ${#logRows[@]} rows, not 4: ${logRows[*]}"
[[ ${logRows[0]} == '"**","---- '*' ---- [MODE : 上の句/フル]"' ]] || fail "header 1: ${logRows[0]}"
[ "${logRows[1]}" = '"歌番号","出題","あなたの解答","正解","時間"' ] || fail "header 2: ${logRows[1]}"
answer='^([0-9]+),"かみのく([0-9]+)","あいうえお","あいうえおかきくけこ",([0-9]+)$'
[[ ${logRows[2]} =~ $answer ]] || fail "answer row: ${logRows[2]}"
poem=${BASH_REMATCH[1]}
ticks=${BASH_REMATCH[3]}
[ "${BASH_REMATCH[2]}" = "$poem" ] || fail "answer row mixes two poems: ${logRows[2]}"
pass='^[0-9]+,"かみのく[0-9]+","あいうえおかきくけこ","\*\*\* pass !! \*\*\*",[0-9]+$'
[[ ${logRows[3]} =~ $pass ]] || fail "pass row: ${logRows[3]}"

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

echo "e2e: poem $poem answered after $ticks ticks, weight now $expected; pass logged; closed cleanly"
