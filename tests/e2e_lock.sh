#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program in a real X server with no window manager, around its lock and its ending:
# pairs of starts a few milliseconds apart on a stale lock give one drill window; a named pipe
# where the lock goes neither hangs the start nor keeps SIGTERM from ending it; a lock of another
# computer is asked about; boxes and dialogs take the keyboard themselves (初期化's question
# answered with N and Y, Esc closing 使い方 and nothing else); the close button ends the program
# while 札流し or 出題範囲 is open; a score file that cannot be saved at SIGTERM shows no box and
# is said at the next start.
#
# Usage: e2e_lock.sh MIROKASA X11_CLOSE_WINDOW
set -euo pipefail

session_bus=yes
source "$(dirname "$0")/xserver.sh"
exe=$1
closer=$2

source "$(dirname "$0")/scripttest.sh"
source "$(dirname "$0")/x11drill.sh"

drill_folders "$exe"
mkdir "$work/data"
lock=$work/program/mirokasa.lock
# What the program keeps for its next start goes here, not into the home folder.
export XDG_DATA_HOME=$work/data
# The program tells the accessibility bus of its controls, on the session bus of this script.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# The accessibility bus, started by the session bus, keeps its socket in a runtime folder of this
# test's own; in the one shared by default, another test's would replace it.
gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.UpdateActivationEnvironment "{'XDG_RUNTIME_DIR': '$work'}" >/dev/null
a11y=

# press NAME: presses the control whose accessible name is NAME, through the accessibility bus.
press() {
    [ -n "$a11y" ] || a11y=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.a11y.Bus.GetAddress | sed "s/^('\(.*\)',)\$/\1/")
    local found
    found=$(find_accessible org.a11y.atspi.Registry /org/a11y/atspi/accessible/root "$1" 0) ||
        fail "no control named $1"
    # shellcheck disable=SC2086
    gdbus call --address "$a11y" --dest ${found% *} --object-path ${found#* } \
        --method org.a11y.atspi.Action.DoAction 0 >/dev/null
}
find_accessible() { # BUS PATH NAME DEPTH: "bus path" of the first object under PATH named NAME
    local name
    name=$(gdbus call --address "$a11y" --dest "$1" --object-path "$2" \
        --method org.freedesktop.DBus.Properties.Get org.a11y.atspi.Accessible Name 2>/dev/null |
        sed "s/^(<'\(.*\)'>,)\$/\1/") || true
    if [ "$name" = "$3" ]; then
        echo "$1 $2"
        return 0
    fi
    [ "$4" -lt 12 ] || return 1
    local bus path
    while read -r bus path; do
        find_accessible "$bus" "$path" "$3" $(($4 + 1)) && return 0
    done < <(gdbus call --address "$a11y" --dest "$1" --object-path "$2" \
        --method org.a11y.atspi.Accessible.GetChildren 2>/dev/null |
        grep -o "'[^']*', objectpath '[^']*'\|'[^']*', '[^']*'" | sed "s/objectpath //" | tr -d "',")
    return 1
}

other_window() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -v "^$wid\$" | head -n 1; }
has_other_window() { [ -n "$(other_window)" ]; }
no_other_window() { [ -z "$(other_window)" ]; }
caption_has() { xdotool getwindowname "$wid" | grep -qF -- "$1"; }

# Starts the program in the run folder and waits for its window; sets pid and wid.
start_window() {
    start_program "$work/run" "$work/program/mirokasa" "$1"
    pid=$started
    wid=$(window_of "$pid") || fail "$1: the window did not appear"
    # With no window manager the new window has the keys only when asked; its boxes then take
    # them on their own.
    timeout 5 xdotool windowfocus --sync "$wid" || true
}

# Sends close requests to the window, one every half second (Qt here may drop a lone one), and
# checks that the program ends well within 4 s of the first.
close_by_button() {
    local i
    for i in $(seq 8); do
        "$closer" "$wid" 2>/dev/null || true
        ends_within "$pid" 5 && break
    done
    ended_well "$pid" 1 "$1: its window was closed"
}

# A lock that no process holds, unreadable, written an hour ago: what a power cut can leave.
stale_lock() {
    rm -rf "$lock"
    printf '\xff\xfe' >"$lock"
    chmod 000 "$lock"
    touch -d '1 hour ago' "$lock"
}

said_running() { grep -q 'ミロカサはすでに起動しています。' "$work/$1.out"; }

# ---- Pairs of starts 0 to 20 ms apart on a stale lock: one drill window, the other says so ----
pairs=${LOCK_PAIRS:-50}
for pair in $(seq $pairs); do
    stale_lock
    start_program "$work/run" "$work/program/mirokasa" a
    a=$started
    sleep "$(printf '0.%03d' $((RANDOM % 21)))"
    start_program "$work/run" "$work/program/mirokasa" b
    b=$started
    pid=$a
    decided() { said_running a || said_running b; }
    wait_for "pair $pair: one start to give way" decided
    if said_running a; then winner=$b loser=a; else winner=$a loser=b; fi
    said_running a && said_running b && fail "pair $pair: both starts gave way"
    wid=$(window_of "$winner") || fail "pair $pair: the start that ran showed no window"
    # The loser's box and the winner's drill window are up together, and stay so.
    sleep 0.2
    kill -0 "$winner" || fail "pair $pair: the start that ran ended"
    # SIGTERM ends both: the window, and the box of the start that gave way.
    kill -TERM "$a" "$b"
    ended_well "$a" 30 "SIGTERM (pair $pair, start a)"
    ended_well "$b" 30 "SIGTERM (pair $pair, start b)"
    [ ! -e "$lock" ] || fail "pair $pair: the lock stayed after both ended"
done
echo "stale lock: $pairs pairs of starts 0-20 ms apart, one drill window each time"

# ---- A named pipe where the lock goes: the window within 6 s, and SIGTERM ends it -------------
rm -rf "$lock"
mkfifo "$lock"
start_program "$work/run" "$work/program/mirokasa" fifo
pid=$started
wid=$(timeout 6 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1) ||
    fail "a named pipe as the lock: no window within 6 s"
[ -f "$lock" ] || fail "the named pipe was not replaced by a lock"
kill -TERM "$pid"
ended_well "$pid" 20 "SIGTERM with a named pipe taken over"
echo "named pipe lock: a window at once, ended by SIGTERM"

# SIGTERM at once, before any window: the handler is there from the start.
mkfifo "$lock"
start_program "$work/run" "$work/program/mirokasa" early
pid=$started
sleep 0.3
kill -TERM "$pid"
ended_well "$pid" 20 "SIGTERM before its window"
rm -f "$lock"

# ---- A lock of another computer: asked, いいえ (N) ends, はい (Y) starts -----------------------
printf '4242\nmirokasa\nkaruta-laptop\n' >"$lock"
start_program "$work/run" "$work/program/mirokasa" otherhost
pid=$started
box=$(window_of "$pid") || fail "a lock of another computer: no question"
grep -q 'karuta-laptop' "$work/otherhost.out" || fail "the question does not name the computer"
xdotool key n
ended_well "$pid" 30 "いいえ to another computer's lock"
grep -q karuta-laptop "$lock" || fail "いいえ touched the other computer's lock"
start_program "$work/run" "$work/program/mirokasa" otherhostyes
pid=$started
box=$(window_of "$pid") || fail "a lock of another computer: no question the second time"
xdotool key y
started_window() { [ -n "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -v "^$box\$")" ]; }
wait_for "the window after はい" started_window
wid=$(xdotool search --onlyvisible --pid "$pid" | grep -v "^$box\$" | head -n 1)
grep -q karuta-laptop "$lock" && fail "はい left the other computer's lock"
close_by_button "after はい to another computer's lock"
echo "another computer's lock: named, いいえ ends, はい starts"

# ---- 初期化's question from the keyboard, with no window manager to give it the focus ---------
for i in $(seq 100); do printf '1234\r\n'; done >"$scores"
printf '0,2,1\r\n0,0,0,0,0\r\n' >>"$scores"
cp "$scores" "$work/scores-before"
start_window reset
press 設定
press スコアの初期化
wait_for "the reset's question" has_other_window
xdotool key n
wait_for "the question gone after N" no_other_window
cmp -s "$scores" "$work/scores-before" || fail "N reset the scores"
press スコアの初期化
wait_for "the reset's question again" has_other_window
xdotool key y
reset_saved() { [ "$(rows "$scores" | head -n 100 | sort -u)" = 99999 ]; }
wait_for "the scores reset after Y" reset_saved
# The box that says so takes the keys too: Return closes it.
wait_for "the reset's message" has_other_window
xdotool key Return
wait_for "the reset's message closed by Return" no_other_window
close_by_button "after the reset"
echo "初期化: N answers いいえ, Y answers はい, from the keyboard"

# ---- Esc closes 使い方 and leaves the drill going; the next answer is judged ---------------------
rm -f "$log" "$scores"
start_window guide
click_client "$wid" 334 60
wait_for "the log header" test -f "$log"
xdotool key alt+h
sleep 0.3
xdotool key u
wait_for "使い方" has_other_window
xdotool key Escape
wait_for "使い方 closed by Esc" no_other_window
xdotool key --delay 50 "${kana[@]}"
xdotool key Return
wait_for "the answer after 使い方" caption_has ' - 1 / 1問'
echo "使い方: Esc closed it, and the drill judged the next answer"

# ---- The close button while 札流し or 出題範囲 is open ends the program ---------------------------
# 練習 > 札流し… during the drill.
sleep 1.5
xdotool key alt+p
sleep 0.3
xdotool key n
wait_for "札流し" has_other_window
close_by_button "the close button over 札流し"
start_window drillset
xdotool key alt+p
sleep 0.3
xdotool key r
wait_for "出題範囲" has_other_window
close_by_button "the close button over 出題範囲"
echo "close button: ends the program over 札流し and over 出題範囲"

# ---- SIGTERM when the score file cannot be saved: no box, standard error, the next start -------
start_window unsaved
rm -f "$scores"
mkdir "$scores" # nothing can replace a folder, not even as root
kill -TERM "$pid"
ended_well "$pid" 20 "SIGTERM with a score file that cannot be saved"
grep -q 'スコアファイル.*を保存できませんでした' "$work/unsaved.out" ||
    fail "the failed save was not written to standard error"
rmdir "$scores"
start_window nextstart
wait_for "the note of the last end" has_other_window
grep -q '前回の終了時にスコアファイル.*を保存できませんでした' "$work/nextstart.out" ||
    fail "the next start did not say what the last end could not save"
kill -TERM "$pid"
ended_well "$pid" 20 "SIGTERM after the note"
start_window thirdstart
sleep 1
grep -q '前回の終了時' "$work/thirdstart.out" && fail "the note was said twice"
kill -TERM "$pid"
ended_well "$pid" 20 "SIGTERM at the third start"
echo "unsaved at SIGTERM: no box, said on standard error and at the next start, once"
