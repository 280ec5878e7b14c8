#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program in a real X server, through a 札流し and out of drills: a pass over a set of
# three cards, started from the start panel's button and its dialog, ends on the results after
# three answers, its caption giving 正解 3 / 3 and the total time the log's three answers took;
# Tab goes round the results, never into the answer box under them;
# Esc on the results and 練習をやめる (Esc during a drill) return to the start panel; a wrong
# answer shows the card's other phrase on the result line, read through the accessibility bus.
#
# Usage: e2e_passes.sh MIROKASA X11_CLOSE_WINDOW
set -euo pipefail

session_bus=yes
source "$(dirname "$0")/xserver.sh"
exe=$1
closer=$2

source "$(dirname "$0")/scripttest.sh"
source "$(dirname "$0")/x11drill.sh"

mkdir "$work/program" "$work/run"
copy_program "$exe" "$work/program"
write_poem_file "$work/run/100all.dat"
map_kana_keys
log=$work/run/log_KA.csv
printf '[drill]\nset=range:1-3\n' >"$work/program/mirokasa.ini"

# The program tells the accessibility bus of its controls, on the session bus of this script.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# The accessibility bus, started by the session bus, keeps its socket in a runtime folder of this
# test's own; in the one shared by default, another test's would replace it.
gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.UpdateActivationEnvironment "{'XDG_RUNTIME_DIR': '$work'}" >/dev/null
a11y_bus() {
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.a11y.Bus.GetAddress | sed "s/^('\(.*\)',)\$/\1/"
}
# accessible_names BUS PATH DEPTH: the accessible name of every object under PATH, one a line.
accessible_names() {
    gdbus call --address "$a11y" --dest "$1" --object-path "$2" \
        --method org.freedesktop.DBus.Properties.Get org.a11y.atspi.Accessible Name 2>/dev/null |
        sed "s/^(<'\(.*\)'>,)\$/\1/" || true
    [ "$3" -lt 10 ] || return 0
    local bus path
    gdbus call --address "$a11y" --dest "$1" --object-path "$2" \
        --method org.a11y.atspi.Accessible.GetChildren 2>/dev/null |
        grep -o "'[^']*', objectpath '[^']*'\|'[^']*', '[^']*'" | sed "s/objectpath //" | tr -d "'," |
        while read -r bus path; do accessible_names "$bus" "$path" $(($3 + 1)); done || true
}
shown_text_has() { accessible_names org.a11y.atspi.Registry /org/a11y/atspi/accessible/root 0 | grep -qF -- "$1"; }

on_failure() {
    if [ -n "${a11y:-}" ]; then
        echo "  $(accessible_names org.a11y.atspi.Registry /org/a11y/atspi/accessible/root 0 |
            wc -l) accessible names, of them:"
        accessible_names org.a11y.atspi.Registry /org/a11y/atspi/accessible/root 0 |
            grep -e 正解 -e 不正解 -e あと | sed 's/^/  shown: /'
    fi
    true
}

caption() { xdotool getwindowname "$wid"; }
caption_has() { caption | grep -qF -- "$1"; }
caption_is() { [ "$(caption)" = "$1" ]; }
answer_ticks() { # the ticks of the log's answer rows, one a line
    rows "$log" | sed -n 's/^[0-9]*,"[^"]*","[^"]*","[^"]*",\([0-9]*\)$/\1/p'
}

start_program "$work/run" "$work/program/mirokasa"
pid=$started
wid=$(window_of "$pid") || fail "the window did not appear"
wait_for "the score file" test -f "$work/program/score.dat"
timeout 5 xdotool windowfocus --sync "$wid" || true

# ---- A 札流し over three cards ----------------------------------------------------------------
click_client "$wid" 526 154
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^札流し$' | head -n 1) ||
    fail "the 札流し dialog did not appear"
timeout 5 xdotool windowfocus --sync "$dialog" || true
xdotool key Return
for i in 1 2 3; do
    wait_for "card $i of the pass" caption_has "札流し $i / 3"
    timeout 5 xdotool windowfocus --sync "$wid" || true
    sleep 0.$((i * 2))
    xdotool key --delay 50 "${kana[@]}"
    xdotool key Return
done
wait_for "the results" caption_has "結果"
caption_has "正解 3 / 3" || fail "the results do not say 正解 3 / 3: $(caption)"
mapfile -t ticks < <(answer_ticks)
[ "${#ticks[@]}" -eq 3 ] || fail "the log holds ${#ticks[@]} answers, not 3"
total=$((ticks[0] + ticks[1] + ticks[2]))
expected=$(printf '解答時間の合計 %d.%02d秒' $((total / 100)) $((total % 100)))
caption_has "$expected" || fail "the results do not say $expected: $(caption)"
echo "札流し: the results after 3 answers, 正解 3 / 3, $expected"

# ---- Tab goes round the results and never into the answer box under them ---------------------
# From the figures: もう一度, 終わる (間違えた札だけ has nothing to drill), the figures, もう一度, and
# 終わる again, where Enter ends the results. Keys typed on the way reach no hidden control.
rowsBefore=$(rows "$log" | wc -l)
for _ in 1 2 3; do xdotool key Tab; done
xdotool key --delay 50 "${kana[@]}"
for _ in 1 2; do xdotool key Tab; done
xdotool key Return
wait_for "the start panel from 終わる reached by Tab" caption_is "ミロカサ"
[ "$(rows "$log" | wc -l)" -eq "$rowsBefore" ] || fail "keys typed on the results reached the drill"
echo "結果: Tab goes round the results, and keys typed there reach no hidden control"

# ---- Esc on the results, then 練習をやめる ---------------------------------------------------
xdotool key Escape
wait_for "the start panel after the results" caption_is "ミロカサ"
lines=$(rows "$log" | wc -l)
click_client "$wid" 334 60
wait_for "the drill" sh -c "[ \$(iconv -f CP932 '$log' | wc -l) -gt $lines ]"
xdotool key --delay 50 "${kana[@]}"
xdotool key Return
wait_for "the drill's answer" caption_has " - 1 / 1問"
sleep 1.6
xdotool key Escape
wait_for "the start panel after 練習をやめる" caption_is "ミロカサ"
echo "練習をやめる: back on the start panel"

# ---- A wrong answer shows the card's other phrase ----------------------------------------------
a11y=$(a11y_bus)
lines=$(rows "$log" | wc -l)
click_client "$wid" 334 60
wait_for "the next drill" sh -c "[ \$(iconv -f CP932 '$log' | wc -l) -gt $lines ]"
timeout 5 xdotool windowfocus --sync "$wid" || true
xdotool key --delay 50 U304A U304A U304A U304A U304A # おおおおお
xdotool key Return
wait_for "the wrong answer in the log" sh -c "iconv -f CP932 '$log' | grep -q '\"おおおおお\"'"
wait_for "the wrong answer's line" shown_text_has "不正解！ 「お」から違います 正解：あいうえお かきくけこ"
echo "a wrong answer: the result line shows the card's other phrase"

close_program "$pid" "$wid" || true
