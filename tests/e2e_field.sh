#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# 一人取り in the real program, read aloud into a PulseAudio server of the test's own whose null
# sink's monitor the test records. A seeded field of 10 cards, five reads: two cards taken by
# clicks, a click during a 空札 (お手つき), a card left untaken (missed), a last card taken, then
# Esc to the results. Then, through もう一度 in the same screen, the same field from the keys: the
# cursor moved to the card read, Enter, Space to pause (nothing sounds until Space again), Esc.
# Each take the history keeps has the reaction the recording gives, from the deciding sound's
# onset to the click or the key, within 30 ms. The cards are found where the window draws them
# (their faces' colour).
#
# Usage: e2e_field.sh MIROKASA X11_CLOSE_WINDOW VOICE_FOLDER
set -euo pipefail

source "$(dirname "$0")/xserver.sh"
exe=$1
closer=$2
voice=$3

source "$(dirname "$0")/scripttest.sh"
source "$(dirname "$0")/x11drill.sh"

[ -s "$voice/nitech_jp_atr503_m001.htsvoice" ] || { echo "e2e_field: no voice file, skipped"; exit 77; }
for tool in pulseaudio parec import; do
    command -v $tool >/dev/null || { echo "e2e_field: no $tool, skipped"; exit 77; }
done

mkdir -p "$work/program" "$work/run"
copy_program "$exe" "$work/program"
cp -r "$voice" "$work/program/voice"

# The deal of seed 27432 (the match's SplitMix64 deal, worked out here as the program does): the
# reading order, and 自陣's ten cards in the order laid, three, three and four from the top.
seed=27432
read -r -a dealt < <(python3 - $seed <<'PY'
import sys
M = (1 << 64) - 1
state = int(sys.argv[1])
def draw():
    global state
    state = (state + 0x9E3779B97F4A7C15) & M
    z = state
    z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & M
    z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & M
    return z ^ (z >> 31)
def below(bound):
    threshold = ((1 << 64) - bound) % bound
    while True:
        r = draw()
        if r >= threshold:
            return r % bound
def shuffled():
    deck = list(range(100))
    for i in range(99, 0, -1):
        j = below(i + 1)
        deck[i], deck[j] = deck[j], deck[i]
    return deck
order = shuffled()
deck = shuffled()
print(*order[:5], *deck[:10])
PY
)
order=("${dealt[@]:0:5}")
own=("${dealt[@]:5:10}")
# The seed reads 自陣, 自陣, a 空札, 自陣, 自陣.
for i in 0 1 3 4; do [[ " ${own[*]} " == *" ${order[$i]} "* ]] || fail "read $i is not on the field"; done
[[ " ${own[*]} " != *" ${order[2]} "* ]] || fail "read 2 is on the field"

# Each of the five cards read opens with a sound no other card has, so its kimariji is its first
# kana and its deciding sound is the phrase's first: む め も (taken), ま (the 空札), み (missed),
# all with an m, whose onset is found alike. Every other card opens with か.
first=(む め ま み も)
for i in $(seq 0 99); do
    k=か
    for r in 0 1 2 3 4; do [ "${order[$r]}" = "$i" ] && k=${first[$r]}; done
    printf '%d,"歌%d","%sらさめの つゆもまだひぬ まきのはに","あいうえお かきくけこ","詠み人%d","よみびと","%s"\r\n' \
        $((i + 1)) $((i + 1)) "$k" $((i + 1)) "$k"
done | iconv -f UTF-8 -t CP932 >"$work/run/100all.dat"

# ---- The server of the test's own, and its recording -------------------------------------------
source "$(dirname "$0")/pulsesink.sh"
on_failure() { true; }
stop_all() {
    stop_sound_server
    cleanup
}
trap stop_all EXIT
start_sound_server
record field

# onset SINCE GAP: waits for, and prints, the moment (seconds since the epoch) of the first sample
# after SINCE louder than a whisper that follows GAP seconds of quiet (none before SINCE counts).
onset() {
    timeout 60 python3 - "$work/field.raw" "$work/field.clock" "$1" "$2" <<'PY'
import array, sys, time
raw, clock, since, gap = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
rate = 48000
start = None
while start is None:
    pairs = [tuple(map(float, l.split())) for l in open(clock) if len(l.split()) == 2]
    sized = [t - s / 2 / rate for t, s in pairs if s > 0]
    start = min(sized) if sized else None
i = max(0, int((since - start) * rate))
quiet = 0
need = int(gap * rate)
while True:
    data = open(raw, 'rb').read()
    samples = array.array('h')
    samples.frombytes(data[: len(data) // 2 * 2])
    while i < len(samples):
        if abs(samples[i]) > 100:
            if quiet >= need:
                print(f"{start + i / rate:.6f}")
                sys.exit(0)
            quiet = 0
        else:
            quiet += 1
        i += 1
    time.sleep(0.005)
PY
}
at() { python3 -c "import time; time.sleep(max(0, $1 - time.time()))"; }
plus() { python3 -c "print(f'{$1 + $2:.6f}')"; }

# ---- The run --------------------------------------------------------------------------------------
(cd "$work/run" && exec "$work/program/mirokasa") >"$work/program.out" 2>&1 &
pid=$!
wid=$(window_of "$pid") || fail "the window did not appear"
wait_for "the score file" test -f "$work/program/score.dat"
xdotool windowsize --sync "$wid" 900 700
timeout 5 xdotool windowfocus --sync "$wid" || true
# The voice loads after the first frame.
sleep 2
xdotool key alt+p t
sleep 0.5
xdotool key alt+f Down alt+e ctrl+a
xdotool type --delay 30 "$seed"
started=$(date +%s.%N)
xdotool key Return
sleep 0.5

# The cards as drawn: their faces' colour, from the top row down, each row from the left.
import -window "$wid" -depth 8 "$work/field.ppm"
mapfile -t spots < <(python3 - "$work/field.ppm" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
parts = data.split(maxsplit=4)
assert parts[0] == b'P6'
w, h, pixels = int(parts[1]), int(parts[2]), parts[4]
def face(x, y):
    o = (y * w + x) * 3
    return pixels[o:o + 3] == bytes((0xfb, 0xf8, 0xee))
seen = []
for y in range(h):
    x = 0
    while x < w:
        if face(x, y) and not any(l <= x <= r and t <= y <= b for l, t, r, b in seen):
            r = x
            while r + 1 < w and face(r + 1, y):
                r += 1
            b = y
            while b + 1 < h and face(x, b + 1):
                b += 1
            if r - x > 10 and b - y > 10:
                seen.append((x, y, r, b))
            x = r + 1
        else:
            x += 1
seen.sort(key=lambda s: (s[1] // 5, s[0]))
for l, t, r, b in seen:
    print((l + r) // 2, (t + b) // 2)
PY
)
[ "${#spots[@]}" -eq 10 ] || fail "the field shows ${#spots[@]} cards, not 10"
# click_card CARD: clicks the card where it lies; prints the moment.
click_card() {
    local i
    for i in "${!own[@]}"; do
        if [ "${own[$i]}" = "$1" ]; then
            read -r x y <<<"${spots[$i]}"
            # (no --sync: it waits for ever for a move to where the pointer is already)
            xdotool mousemove --window "$wid" "$x" "$y"
            sleep 0.05
            date +%s.%N
            xdotool click 1
            return
        fi
    done
    fail "card $1 is not on the field"
}

prelude=$(onset "$started" 0.3)
heard1=$(onset "$(plus "$prelude" 3)" 0.8)
at "$(plus "$heard1" 0.45)"
clicked1=$(click_card "${order[0]}")
heard2=$(onset "$(plus "$clicked1" 0.05)" 0.8)
at "$(plus "$heard2" 0.6)"
clicked2=$(click_card "${order[1]}")
heard3=$(onset "$(plus "$clicked2" 0.05)" 0.8)
at "$(plus "$heard3" 0.5)"
click_card "${order[3]}" >/dev/null # during the 空札: お手つき
lower3=$(onset "$(plus "$heard3" 0.6)" 0.8)
heard4=$(onset "$(plus "$lower3" 0.1)" 0.8)
# Read 4 is left untaken: missed.
lower4=$(onset "$(plus "$heard4" 0.1)" 0.8)
heard5=$(onset "$(plus "$lower4" 0.1)" 0.8)
at "$(plus "$heard5" 0.7)"
clicked5=$(click_card "${order[4]}")
sleep 1
xdotool key Escape
db=$work/program/history.sqlite
wait_for "the run in the history" sh -c \
    "[ \"\$(sqlite3 '$db' \"SELECT count(*) FROM session WHERE kind = 'field'\" 2>/dev/null)\" = 1 ]"
sleep 0.5
import -window "$wid" -depth 8 "$work/results.ppm"

# ---- The keyboard path: the same field again through もう一度, a card taken by the cursor and Enter
# The reading stopped at Esc, so all is quiet from here on until the 序歌. In this second run the
# voice has the 序歌 made already and it sounds within a few hundredths of a second of Enter: its
# onset is looked for from this quiet moment, not from the key.
quiet=$(date +%s.%N)
xdotool key alt+a
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 30 "$seed"
xdotool key Return
prelude=$(onset "$quiet" 0.3)
keyHeard=$(onset "$(plus "$prelude" 3)" 0.8)
# cursor: the spot under the cursor's frame, found in the window as drawn.
cursor() {
    import -window "$wid" -depth 8 "$work/cursor.ppm"
    python3 - "$work/cursor.ppm" "${spots[@]}" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
parts = data.split(maxsplit=4)
w, h, pixels = int(parts[1]), int(parts[2]), parts[4]
blue = bytes((0x10, 0x40, 0xd0))
xs, ys = [], []
at = pixels.find(blue)
while at >= 0:
    if at % 3 == 0:
        xs.append(at // 3 % w)
        ys.append(at // 3 // w)
    at = pixels.find(blue, at + 1)
cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
spots = [tuple(map(int, s.split())) for s in sys.argv[2:]]
print(min(range(len(spots)), key=lambda i: (spots[i][0] - cx) ** 2 + (spots[i][1] - cy) ** 2))
PY
}
target=
for i in "${!own[@]}"; do [ "${own[$i]}" = "${order[0]}" ] && target=$i; done
# The keys from the cursor to the card, as the field moves its cursor: up and down to the nearest
# card of the next row that way, left and right along the row.
read -r -a keys < <(python3 - "$(cursor)" "$target" "${spots[@]}" <<'PY'
import sys
at, target = int(sys.argv[1]), int(sys.argv[2])
spots = [tuple(map(int, s.split())) for s in sys.argv[3:]]
rows = sorted({y for _, y in spots})
keys = []
while at != target and len(keys) < 20:
    (x, y), (tx, ty) = spots[at], spots[target]
    if ty != y:
        key = 'Up' if ty < y else 'Down'
        row = rows[rows.index(y) + (-1 if ty < y else 1)]
        at = min((i for i, s in enumerate(spots) if s[1] == row), key=lambda i: abs(spots[i][0] - x))
    else:
        key = 'Left' if tx < x else 'Right'
        along = [i for i, s in enumerate(spots) if s[1] == y and (s[0] < x if tx < x else s[0] > x)]
        at = min(along, key=lambda i: abs(spots[i][0] - x))
    keys.append(key)
print(*keys)
PY
)
[ "${#keys[@]}" -eq 0 ] || xdotool key "${keys[@]}"
at "$(plus "$keyHeard" 1.2)"
keyed=$(date +%s.%N)
xdotool key Return
# Space pauses the reading: nothing more is read until Space again.
sleep 0.3
xdotool key space
paused=$(date +%s.%N)
sleep 6
python3 - "$work/field.raw" "$work/field.clock" "$paused" <<'PY' || fail "the reading went on while paused"
import array, sys
raw, clock, since = sys.argv[1], sys.argv[2], float(sys.argv[3])
pairs = [tuple(map(float, l.split())) for l in open(clock) if len(l.split()) == 2]
start = min(t - s / 2 / 48000 for t, s in pairs if s > 0)
samples = array.array('h')
data = open(raw, 'rb').read()
samples.frombytes(data[: len(data) // 2 * 2])
first = int((since + 0.2 - start) * 48000)
sys.exit(1 if any(abs(v) > 100 for v in samples[first:]) else 0)
PY
xdotool key space
sleep 0.5
xdotool key Escape
wait_for "the second run in the history" sh -c \
    "[ \"\$(sqlite3 '$db' \"SELECT count(*) FROM session WHERE kind = 'field'\" 2>/dev/null)\" = 2 ]"
close_program
kill "$poller" "$recorder" 2>/dev/null || true

row=$(sqlite3 "$db" "SELECT planned, asked, correct, otetsuki, missed, seed, field_size FROM session WHERE kind = 'field' ORDER BY id LIMIT 1")
[ "$row" = "10|5|3|1|1|$seed|own10" ] || fail "the session kept is $row"
mapfile -t takes < <(sqlite3 "$db" "SELECT poem, kimariji_length, reaction_ms, early, by_ear FROM field_take ORDER BY id")
[ "${#takes[@]}" -eq 4 ] || fail "the history keeps ${#takes[@]} takes"
# The m of each deciding mora rises above a whisper about 20 ms after the mora begins (as in the
# reading aloud's own test), so the recording's onset comes that much after the moment the
# reaction runs from.
check() { # check INDEX POEM HEARD CLICKED
    local poem length reaction early ear expected off
    IFS='|' read -r poem length reaction early ear <<<"${takes[$1]}"
    [ "$poem" = "$2" ] && [ "$length" = 1 ] && [ "$early" = 0 ] && [ "$ear" = 1 ] ||
        fail "take $1 is ${takes[$1]}"
    expected=$(python3 -c "print(round(($4 - $3) * 1000) + 20)")
    off=$(python3 -c "print(abs($reaction - $expected))")
    [ "$off" -le 30 ] || fail "take $1: the reaction kept is $reaction ms; the recording gives $expected ms"
    echo "e2e_field: take $1: reaction $reaction ms, recording $expected ms"
}
check 0 "${order[0]}" "$heard1" "$clicked1"
check 1 "${order[1]}" "$heard2" "$clicked2"
check 2 "${order[4]}" "$heard5" "$clicked5"
check 3 "${order[0]}" "$keyHeard" "$keyed"
# 「結果」 was up when the run ended: the results' own colours are gone from the window.
python3 - "$work/results.ppm" <<'PY' || fail "the field still shows after Esc"
import sys
data = open(sys.argv[1], 'rb').read()
sys.exit(1 if bytes((0xfb, 0xf8, 0xee)) * 20 in data else 0)
PY
echo "e2e_field: passed"
