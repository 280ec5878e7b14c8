#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The questions read aloud by the real program, into a PulseAudio server of the test's own whose
# null sink's monitor the test records. With 音声で読み上げる on, 上の句モード's first question is
# heard within half a second of showing, and the reaction the history keeps for an answer typed at
# a known moment is the time from the deciding sound, as found in the recording, to that moment.
# With it off, nothing sounds until an answer is judged.
#
# Usage: e2e_voice.sh MIROKASA X11_CLOSE_WINDOW VOICE_FOLDER
set -euo pipefail

source "$(dirname "$0")/xserver.sh"
exe=$1
closer=$2
voice=$3

source "$(dirname "$0")/scripttest.sh"
source "$(dirname "$0")/x11drill.sh"

[ -s "$voice/nitech_jp_atr503_m001.htsvoice" ] || { echo "e2e_voice: no voice file, skipped"; exit 77; }
command -v pulseaudio >/dev/null && command -v parec >/dev/null || {
    echo "e2e_voice: no pulseaudio or parec, skipped"
    exit 77
}

mkdir -p "$work/program" "$work/run"
copy_program "$exe" "$work/program"
cp -r "$voice" "$work/program/voice"

# Every poem reads むらさめの…, decided by its first sound: the deciding moment is the phrase's
# first mora. Its lower phrase is the typed answer.
for i in $(seq 1 100); do
    printf '%d,"歌%d","むらさめの つゆもまだひぬ まきのはに","あいうえお かきくけこ","詠み人%d","よみびと","む"\r\n' \
        "$i" "$i" "$i"
done | iconv -f UTF-8 -t CP932 >"$work/run/100all.dat"
map_kana_keys

# ---- The server of the test's own, and its recording -------------------------------------------
source "$(dirname "$0")/pulsesink.sh"
on_failure() { true; }
stop_all() {
    stop_sound_server
    cleanup
}
trap stop_all EXIT
start_sound_server

# open_question: 上の句モード's first question, with the keys on the window, two seconds on.
open_question() {
    click_client "$wid" 334 60
    wait_for "the log header" sh -c "[ \$(iconv -f CP932 '$work/run/log_KA.csv' | wc -l) -ge 2 ]"
    timeout 5 xdotool windowfocus --sync "$wid" || true
    sleep 2
}

start_drill() {
    (cd "$work/run" && exec "$work/program/mirokasa") >"$work/program.out" 2>&1 &
    pid=$!
    wid=$(window_of "$pid") || fail "the window did not appear"
    wait_for "the score file" test -f "$work/program/score.dat"
    # The voice loads after the first frame.
    sleep 1
}

# ---- Read aloud ----------------------------------------------------------------------------------
printf '[reading]\naloud=true\n' >"$work/program/mirokasa.ini"
record aloud
start_drill
shown=$(date +%s.%N)
open_question
keyed=$(date +%s.%N)
xdotool key "${kana[0]}"
xdotool key --delay 50 "${kana[@]:1}"
xdotool key Return
wait_for_answer() {
    wait_for "the answer in the history" sh -c \
        "[ \"\$(sqlite3 '$work/program/history.sqlite' 'SELECT count(*) FROM answer')\" = 1 ]"
}
wait_for_answer
close_program
stop_recording

# Half a second in an optimized build; under the sanitizers every instruction of the phrase's
# making costs several times as much, so there the reading need only come within two seconds.
check_heard_reaction e2e_voice aloud "$shown" "$keyed" "$work/program/history.sqlite" \
    "${MIROKASA_HEARD_LIMIT_MS:-500}"

# ---- Not read aloud --------------------------------------------------------------------------------
rm -f "$work/program/score.dat" "$work/program/history.sqlite"* "$work/run/log_KA.csv"
printf '[reading]\naloud=false\n' >"$work/program/mirokasa.ini"
record silent
start_drill
shown=$(date +%s.%N)
open_question
judged=$(date +%s.%N)
xdotool key --delay 50 "${kana[@]}"
xdotool key Return
wait_for_answer
sleep 1
close_program
stop_recording
onset=$(sound_onset silent "$shown")
[ "$onset" != none ] || fail "not even the tones of the answer were heard"
python3 -c "import sys; sys.exit(0 if $onset >= $judged else 1)" ||
    fail "a sound $(python3 -c "print(round(($judged - $onset) * 1000))") ms before the answer was judged"
echo "e2e_voice: silent until the answer; its tones $(python3 -c "print(round(($onset - $judged) * 1000))") ms after the keys began"
