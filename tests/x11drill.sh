# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the scripts that drive the real program in a real X server. Source it after
# scripttest.sh: it writes a poem file whose every poem has the lower phrase
# あいうえお かきくけこ, puts あいうえお on the keyboard map, and starts the program.

rows() { # the rows of a code page 932 record file, as UTF-8 without CR
    iconv -f CP932 -t UTF-8 "$1" | tr -d '\r'
}

# write_poem_file PATH: 100 poems that differ only in number, so that any drawn poem's answer is
# known.
write_poem_file() {
    local i
    for i in $(seq 1 100); do
        printf '%d,"歌%d","かみのく%d","あいうえお かきくけこ","詠み人%d","よみびと","かみ"\r\n' \
            "$i" "$i" "$i" "$i"
    done | iconv -f UTF-8 -t CP932 >"$1"
}

# write_paced_poem_file PATH: 100 poems with the same lower phrase, each decided by its sixth kana,
# after the first space: read at the slowest pace of 2.5 kana a second, 2.4 s after the question
# shows.
write_paced_poem_file() {
    local i
    for i in $(seq 1 100); do
        printf '%d,"歌%d","あいうえお かきくけこ さしすせ%d","あいうえお かきくけこ","詠み人%d","よみびと","あいうえおか"\r\n' \
            "$i" "$i" "$i" "$i"
    done | iconv -f UTF-8 -t CP932 >"$1"
}

# The keys for the answer are on the keyboard map before the program starts. Otherwise xdotool
# remaps a spare key for each character and maps it back at once, and a program that reads the key
# after that sees the wrong character. Sets `kana` to the keysyms of あいうえお.
map_kana_keys() {
    local spare i
    mapfile -t spare < <(xmodmap -pke | awk '$1 == "keycode" && $2 > 8 && NF == 3 { print $2 }' | head -n 5)
    [ "${#spare[@]}" -eq 5 ] || fail "no spare keycodes for the answer"
    kana=(U3042 U3044 U3046 U3048 U304A) # あいうえお
    for i in 0 1 2 3 4; do
        xmodmap -e "keycode ${spare[$i]} = ${kana[$i]} ${kana[$i]}"
    done
}

# drill_folders EXE: the program with its modules in $work/program, and a working folder $work/run
# holding the poem file above, with あいうえお on the keyboard map; `log` names the answer log there
# and `scores` the score file beside the program.
drill_folders() {
    mkdir -p "$work/program" "$work/run"
    copy_program "$1" "$work/program"
    write_poem_file "$work/run/100all.dat"
    map_kana_keys
    log=$work/run/log_KA.csv
    scores=$work/program/score.dat
}

answer_rows() { # the log's answer rows, without headers and passes
    [ -f "$log" ] || return 0
    rows "$log" | grep -v '^"\*\*"' | grep -v '^"歌番号"' | grep -v 'pass !!' || true
}

# start_program RUN_DIR PROGRAM [OUT_NAME]: starts PROGRAM in RUN_DIR without a sound server
# (tones keep their length in silence), its output in $work/OUT_NAME.out; sets `started` to its
# process id.
start_program() {
    local out=${3:-program}
    (cd "$1" && exec env PULSE_SERVER="unix:$work/no-sound-server" XDG_RUNTIME_DIR="$work" "$2") \
        >"$work/$out.out" 2>&1 &
    started=$!
}

# window_of PID: the id of the first visible window of PID, within 20 s.
window_of() {
    local id
    id=$(timeout 20 xdotool search --sync --onlyvisible --pid "$1" | head -n 1) || return 1
    [ -n "$id" ] && echo "$id"
}

# close_program: closes the window `wid` as a window manager does and waits for `pid` to end well.
close_program() {
    "$closer" "$wid" || fail "could not send WM_DELETE_WINDOW"
    ended_well "$pid" 100 "its window was closed"
}
