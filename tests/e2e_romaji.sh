#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Romaji typed into the real program in a real X server, with no input method running, on the
# real poem file. The poem is drawn at random, so a wrong answer comes first: its log row names the
# poem, whose lower phrase is then read from the poems' source table, spelt in romaji and typed.
# It must be judged right, and the log must show the hiragana, historical spellings and all.
#
# Usage: e2e_romaji.sh MIROKASA X11_CLOSE_WINDOW SOURCE_DIR
set -euo pipefail
export LC_ALL=C.UTF-8

source "$(dirname "$0")/xserver.sh"
exe=$1
closer=$2
source_dir=$3

source "$(dirname "$0")/scripttest.sh"

on_failure() {
    [ -f "$log" ] && rows "$log" | sed 's/^/  log: /'
    true
}

# One spelling per kana of the poems, with the historical ゐ and ゑ as wi and we.
declare -A spelling=(
    [あ]=a [い]=i [う]=u [え]=e [お]=o [か]=ka [き]=ki [く]=ku [け]=ke [こ]=ko
    [さ]=sa [し]=shi [す]=su [せ]=se [そ]=so [た]=ta [ち]=chi [つ]=tsu [て]=te [と]=to
    [な]=na [に]=ni [ぬ]=nu [ね]=ne [の]=no [は]=ha [ひ]=hi [ふ]=fu [へ]=he [ほ]=ho
    [ま]=ma [み]=mi [む]=mu [め]=me [も]=mo [や]=ya [ゆ]=yu [よ]=yo
    [ら]=ra [り]=ri [る]=ru [れ]=re [ろ]=ro [わ]=wa [ゐ]=wi [ゑ]=we [を]=wo
    [が]=ga [ぎ]=gi [ぐ]=gu [げ]=ge [ご]=go [ざ]=za [じ]=ji [ず]=zu [ぜ]=ze [ぞ]=zo
    [だ]=da [ぢ]=di [づ]=du [で]=de [ど]=do [ば]=ba [び]=bi [ぶ]=bu [べ]=be [ぼ]=bo
)
romanize() {
    local text=$1 out= c i
    for ((i = 0; i < ${#text}; i++)); do
        c=${text:i:1}
        [ -n "${spelling[$c]:-}" ] || fail "no romaji for $c in $text"
        out+=${spelling[$c]}
    done
    printf '%s' "$out"
}

mkdir "$work/program" "$work/run"
# The executable with the modules it loads, as it is installed.
copy_program "$exe" "$work/program"
cp "$source_dir/data/100all.dat" "$work/run/100all.dat"
log=$work/run/log_KA.csv

# No input method: keys reach the program as key events, letters as letters.
(cd "$work/run" && exec env -u XMODIFIERS -u QT_IM_MODULE -u GTK_IM_MODULE \
    PULSE_SERVER="unix:$work/no-sound-server" XDG_RUNTIME_DIR="$work" \
    "$work/program/mirokasa") >"$work/program.out" 2>&1 &
pid=$!

wid=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1) ||
    fail "the window did not appear"
[ -n "$wid" ] || fail "the window did not appear"
caption() { xdotool getwindowname "$wid"; }

# 上の句モード: Command2(0) at 196,48, 277 x 25 pixels of the client area.
click_client "$wid" 334 60
wait_for "the log header" sh -c "[ \$(iconv -f CP932 '$log' | wc -l) -ge 2 ]"
timeout 5 xdotool windowfocus --sync "$wid" || true

# A wrong answer that goes through y-combinations, ゐ and ゑ, a doubled consonant and a lone n
# that only Enter turns into ん. No lower phrase starts with きょうこそ.
xdotool type --delay 40 "kyoukosowiwettesin"
xdotool key Return
wait_for "the wrong answer's row" sh -c "[ \$(iconv -f CP932 '$log' | wc -l) -ge 3 ]"
mapfile -t logRows < <(rows "$log")
wrong='^([0-9]+),"[^"]*","きょうこそゐゑってしん","([^"]*)",[0-9]+$'
[[ ${logRows[2]} =~ $wrong ]] || fail "wrong answer row: ${logRows[2]}"
poem=${BASH_REMATCH[1]}
expected=${BASH_REMATCH[2]}
# The question counts from its first answer, whatever it was.
[ "$(caption)" = "ミロカサ - 0 / 1問" ] || fail "caption after the wrong answer: $(caption)"

lower=$(awk -F'\t' -v n="$poem" '$1 == n { print $4 }' "$source_dir/data/poems.tsv")
[ -n "$lower" ] || fail "poem $poem is not in poems.tsv"
typed=$(romanize "$lower")

# The wrong answer stays in the box: once its tone is over (keys during it are dropped), select
# it all and take it away, then type the right one.
sleep 0.6
xdotool key ctrl+a BackSpace
xdotool type --delay 40 "$typed"
xdotool key Return
# Right only after a miss: a retry, counted apart from the first tries.
wait_for "the caption after the right answer" sh -c "[ \"\$(xdotool getwindowname $wid)\" = 'ミロカサ - 0 / 1問（やり直しで正解 1）' ]"

"$closer" "$wid" || fail "could not send WM_DELETE_WINDOW"
ended_well "$pid" 100 "its window was closed"

mapfile -t logRows < <(rows "$log")
[ "${#logRows[@]}" -eq 4 ] || fail "log has ${#logRows[@]} rows, not 4"
[[ ${logRows[3]} == "$poem,\""*"\",\"$lower\",\"$expected\","* ]] ||
    fail "right answer row: ${logRows[3]}, typed $typed for $lower"

echo "e2e romaji: poem $poem answered by typing $typed; the log shows $lower"
