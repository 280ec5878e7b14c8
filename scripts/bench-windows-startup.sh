#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up under Wine on Xvfb with the windows platform: Form1 started as main starts it
# (startup_form) against a bare Qt window of its size (startup_bare), each ended after its first
# painted frame, run in turn RUNS times; the medians of the whole run, from the start of the process
# to its end, and their ratio. Wine's own start is in both.
#
# Usage: bench-windows-startup.sh [BUILD_WINDOWS [RUNS]]
set -euo pipefail

if [ "${1:-}" != --inside ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --inside "$@"
fi
shift
out=$(realpath "${1:-build-windows}")
runs=${2:-15}
work=$(mktemp -d)
export WINEPREFIX=$work/wine
run() { "$out/wine-run.sh" "$@"; }
wineserver=$(command -v /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver wineserver | head -n 1)
trap '"$wineserver" -k 2>/dev/null || true; rm -rf "$work"' EXIT

# A Wine folder of its own, on the windows platform, with its server kept running between runs.
run wineboot -i >/dev/null 2>&1
run reg add 'HKCU\Environment' /v QT_QPA_PLATFORM /d windows /f >/dev/null 2>&1
cp "$out/100all.dat" "$work/"
cd "$work"
run "$out/bench/startup_bare.exe" >/dev/null 2>&1 # a first start fills the caches

declare -A times
for _ in $(seq "$runs"); do
    for program in startup_form startup_bare; do
        start=$(date +%s%N)
        run "$out/bench/$program.exe" >/dev/null 2>&1
        times[$program]+="$(( ($(date +%s%N) - start) / 1000000 )) "
    done
done

median() { tr ' ' '\n' <<<"$1" | grep . | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
form=$(median "${times[startup_form]}")
bare=$(median "${times[startup_bare]}")
echo "start-up under Wine, median of $runs runs: Form1 $form ms, bare Qt window $bare ms," \
    "ratio $(awk -v f="$form" -v b="$bare" 'BEGIN { printf "%.2f", f / b }')"
