# SPDX-License-Identifier: GPL-3.0-or-later
# A PulseAudio server of the test's own, with one null sink "reader" whose monitor the test
# records; sourced by the tests that listen to what the program plays. Needs $work (scripttest.sh).
#
#   start_sound_server        starts it, points every client of the test at it, waits for it
#   record NAME               records the monitor into $work/NAME.raw, with its clock
#   stop_recording            stops the recording
#   sound_onset NAME SINCE    the moment (seconds since the epoch) of the first sample after SINCE
#                             louder than a whisper, or "none"
#   check_heard_reaction TEST NAME SHOWN KEYED HISTORY LIMIT [ANSWER [SINCE]]
#                             a question decided by む, read aloud into NAME: heard within LIMIT
#                             ms of SHOWN, and the reaction HISTORY keeps for the answer keyed at
#                             KEYED (its ANSWERth, the first unless given) is the time from its
#                             deciding sound, within 30 ms; says so after TEST's name, SHOWN
#                             called SINCE ("the question showed" unless given)
# stop_sound_server ends the server and the recording; the caller's EXIT trap calls it.

rate=48000
server=
recorder=
poller=

start_sound_server() {
    mkdir -p "$work/pulse/home" "$work/pulse/runtime" "$work/pulse/state"
    local socket=$work/pulse/native
    export PULSE_SERVER=unix:$socket HOME=$work/pulse/home XDG_RUNTIME_DIR=$work/pulse/runtime
    export PULSE_RUNTIME_PATH=$work/pulse/runtime PULSE_STATE_PATH=$work/pulse/state
    printf 'autospawn = no\n' >"$work/pulse/client.conf"
    export PULSE_CLIENTCONFIG=$work/pulse/client.conf
    cat >"$work/pulse/test.pa" <<PA
load-module module-null-sink sink_name=reader rate=$rate channels=1 format=s16le norewinds=1
load-module module-native-protocol-unix socket=$socket auth-anonymous=1
set-default-sink reader
PA
    pulseaudio -n -F "$work/pulse/test.pa" --daemonize=no --system=no --use-pid-file=no \
        --exit-idle-time=-1 --disable-shm=yes --realtime=no --high-priority=no \
        --log-target=stderr >"$work/pulseaudio.out" 2>&1 &
    server=$!
    wait_for "the sound server" sh -c "pactl info >/dev/null 2>&1"
}

stop_sound_server() {
    local p
    for p in $poller $recorder $server; do kill "$p" 2>/dev/null || true; done
    poller= recorder= server=
}

# The recording's clock: every few milliseconds, the moment and the recording's length, from which
# the moment of each sample is found.
record() {
    parec --device=reader.monitor --format=s16le --rate=$rate --channels=1 --latency-msec=5 \
        --raw >"$work/$1.raw" 2>"$work/parec.out" &
    recorder=$!
    python3 - "$work/$1.raw" >"$work/$1.clock" <<'PY' &
import os, sys, time
path = sys.argv[1]
while True:
    try:
        size = os.path.getsize(path)
    except OSError:
        size = 0
    print(f"{time.time():.6f} {size}", flush=True)
    time.sleep(0.002)
PY
    poller=$!
    wait_for "the first samples" test -s "$work/$1.raw"
}

stop_recording() {
    sleep 0.3
    kill "$poller" "$recorder" 2>/dev/null || true
    wait "$poller" "$recorder" 2>/dev/null || true
    poller= recorder=
}

sound_onset() {
    python3 - "$work/$1.raw" "$work/$1.clock" "$2" <<'PY'
import array, sys
raw, clock, since = sys.argv[1], sys.argv[2], float(sys.argv[3])
samples = array.array('h')
with open(raw, 'rb') as f:
    data = f.read()
samples.frombytes(data[: len(data) // 2 * 2])
# Sample 0 was recorded no later than the earliest moment minus the samples then in the file.
pairs = [tuple(map(float, line.split())) for line in open(clock) if len(line.split()) == 2]
start = min(t - size / 2 / 48000 for t, size in pairs if size > 0)
first = max(0, int((since - start) * 48000))
for i in range(first, len(samples)):
    if abs(samples[i]) > 100:
        print(f"{start + i / 48000:.6f}")
        break
else:
    print("none")
PY
}

check_heard_reaction() {
    local test=$1 name=$2 shown=$3 keyed=$4 history=$5 limit=$6 answer=${7:-1}
    local since=${8:-the question showed}
    local onset heardAfter reaction expected off
    onset=$(sound_onset "$name" "$shown")
    [ "$onset" != none ] || fail "nothing was heard after the question showed"
    heardAfter=$(python3 -c "print(round(($onset - $shown) * 1000))")
    [ "$heardAfter" -le "$limit" ] ||
        fail "the reading was heard $heardAfter ms after $since (limit $limit ms)"
    reaction=$(sqlite3 "$history" \
        "SELECT reaction_ticks FROM answer ORDER BY id LIMIT 1 OFFSET $((answer - 1))")
    [ -n "$reaction" ] || fail "the history keeps no reaction"
    # The deciding mora む begins 30 ms into the phrase; its m rises above a whisper 20 ms later
    # (the phrase's own samples show it, and they are always the same), so the sound found in the
    # recording comes 20 ms after the moment the reaction runs from.
    expected=$(python3 -c "print(round(($keyed - $onset) * 1000) + 20)")
    off=$(python3 -c "print(abs($reaction * 10 - $expected))")
    [ "$off" -le 30 ] ||
        fail "the reaction kept is ${reaction}0 ms; the recording gives $expected ms ($off ms apart)"
    echo "$test: heard $heardAfter ms after $since; reaction ${reaction}0 ms, recording $expected ms"
}
