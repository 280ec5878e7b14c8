# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the test scripts that run the real program: a work folder that goes away at the end,
# with the program started there ended too, a failure that shows what the program and the tools
# said, and a bounded wait. Source it; then set `pid` to the program's process when starting it.

work=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# Says why the test failed, with every *.out file of the work folder and, when the script defines
# it, what its own on_failure shows.
fail() {
    echo "FAIL: $*" >&2
    local out
    for out in "$work"/*.out; do
        [ -f "$out" ] && sed "s/^/  $(basename "$out" .out): /" "$out" >&2
    done
    if declare -F on_failure >/dev/null; then
        on_failure >&2
    fi
    exit 1
}

# The rows of a code page 932 record file, as UTF-8 without CR.
rows() {
    iconv -f CP932 -t UTF-8 "$1" | tr -d '\r'
}

# Waits up to 20 s for a command to succeed.
wait_for() {
    local what=$1
    shift
    for _ in $(seq 200); do
        "$@" && return 0
        sleep 0.1
    done
    fail "timed out waiting for $what"
}

# Clicks the point X,Y of the window's client area, which lies below the menu bar: the window is
# as much taller than the 168 pixels of the client area as the menu bar is high.
click_client() {
    local wid=$1 x=$2 y=$3 WIDTH HEIGHT X Y SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    xdotool mousemove --window "$wid" --sync "$x" $((y + HEIGHT - 168)) click 1
}

copy_program() { # copy_program EXE FOLDER: the executable and the modules it loads, into FOLDER
    cp "$1" "$2/mirokasa"
    cp "$(dirname "$1")"/mirokasa_history_module.so "$(dirname "$1")"/mirokasa_stats_module.so \
        "$(dirname "$1")"/mirokasa_activation_module.so "$2/"
}

# ends_within PID TENTHS: whether PID ends within TENTHS tenths of a second.
ends_within() {
    local _
    for _ in $(seq "$2"); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    ! kill -0 "$1" 2>/dev/null
}

# ended_well PID TENTHS WHAT: fails unless PID ends within TENTHS tenths of a second after WHAT,
# with status 0; then `pid` is cleared, so the cleanup kills nothing.
ended_well() {
    ends_within "$1" "$2" || fail "the program did not end after $3"
    local status=0
    wait "$1" || status=$?
    pid=
    [ "$status" -eq 0 ] || fail "the program ended with status $status after $3"
}
