#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program reading aloud under Wine, through Wine's own sound driver into a PulseAudio
# server of the test's own, whose null sink's monitor the test records. The installer carries the
# voice and its licences; with 音声で読み上げる on, 上の句モード's first question is heard within
# half a second of showing, and the reaction the history keeps for an answer typed at a known
# moment is the time from the deciding sound, as found in the recording, to that moment; so it is
# for the next question too.
#
# Usage: e2e_winevoice.sh SETUP.EXE X11_CLOSE_WINDOW
set -euo pipefail

source "$(dirname "$0")/xserver.sh"
setup=$(realpath "$1")
closer=$(realpath "$2")

source "$(dirname "$0")/scripttest.sh"
source "$(dirname "$0")/x11drill.sh"
source "$(dirname "$0")/pulsesink.sh"

command -v pulseaudio >/dev/null && command -v parec >/dev/null && command -v sqlite3 >/dev/null || {
    echo "e2e_winevoice: no pulseaudio, parec or sqlite3, skipped"
    exit 77
}

# Wine's sound driver finds the server through PULSE_SERVER, so the server comes first.
start_sound_server
source "$(dirname "$0")/winefolder.sh"
on_failure() {
    [ -f "$work/program.out" ] && sed 's/^/  program: /' "$work/program.out" | tail -n 20
    true
}
stop_all() {
    "$wineserver" -k 2>/dev/null || true
    stop_sound_server
    cleanup
}
trap stop_all EXIT

"$wine" wineboot -i >"$work/wineboot.out" 2>&1
"$wine" "$setup" /S >"$work/setup.out" 2>&1 || fail "the installer ended with status $?"
"$wineserver" -w
program=$(find "$WINEPREFIX/drive_c/users" -maxdepth 5 -type d -path '*/Programs/ミロカサ' | head -n 1)
[ -n "$program" ] || fail "the installer made no program folder"
for f in voice/nitech_jp_atr503_m001.htsvoice voice/COPYRIGHT-nitech_jp_atr503_m001 CREDITS.txt; do
    [ -s "$program/$f" ] || fail "not installed: $f"
done
grep -q 'CC BY 3.0' "$program/CREDITS.txt" || fail "CREDITS.txt does not name the voice's licence"

# Every poem reads むらさめの…, decided by its first sound: the deciding moment is the phrase's
# first mora. Its lower phrase is the typed answer, in romaji, which is on from the first start.
practice=$work/practice
mkdir -p "$practice"
for i in $(seq 1 100); do
    printf '%d,"歌%d","むらさめの つゆもまだひぬ まきのはに","あいうえお かきくけこ","詠み人%d","よみびと","む"\r\n' \
        "$i" "$i" "$i"
done | iconv -f UTF-8 -t CP932 >"$practice/100all.dat"
printf '[reading]\r\naloud=true\r\n' >"$program/mirokasa.ini"
windows_program=$("$wine" winepath -w "$program/mirokasa.exe" 2>/dev/null | tr -d '\r')

record aloud
(cd "$practice" && exec "$wine" "$windows_program") >"$work/program.out" 2>&1 &
pid=$!
wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^ミロカサ$' | head -n 1) ||
    fail "no window titled ミロカサ"
[ -n "$wid" ] || fail "no window titled ミロカサ"
wait_for "the score file beside the program" test -f "$program/score.dat"
# The voice loads after the first frame, and Wine opens its sound driver meanwhile.
sleep 3
shown=$(date +%s.%N)
click_client "$wid" 334 60
wait_for "the log header" sh -c "[ \$(iconv -f CP932 '$practice/log_KA.csv' | wc -l) -ge 2 ]"
timeout 5 xdotool windowfocus --sync "$wid" || true
sleep 2
keyed=$(date +%s.%N)
xdotool type --delay 60 "aiueo"
xdotool key Return
answers_kept() {
    wait_for "answer $1 in the history" sh -c \
        "[ \"\$(sqlite3 '$program/history.sqlite' 'SELECT count(*) FROM answer' 2>/dev/null)\" = $1 ]"
}
answers_kept 1
# The next question, read once the answer's pause is over: its phrase follows the first in the
# output, so its moment comes from the output's position past all that was played before.
# (Wine's Beep sounds nothing, so the next sound recorded is the reading.)
answered=$(date +%s.%N)
sleep 4
keyedAgain=$(date +%s.%N)
xdotool type --delay 60 "aiueo"
xdotool key Return
answers_kept 2
close_wine_window
stop_recording

check_heard_reaction e2e_winevoice aloud "$shown" "$keyed" "$program/history.sqlite" 500
check_heard_reaction "e2e_winevoice, the next question" aloud "$answered" "$keyedAgain" \
    "$program/history.sqlite" 4000 2 "the answer before"
