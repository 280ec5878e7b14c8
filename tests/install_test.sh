#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# An install into a temporary prefix whose name holds a space: the program's folder, the link in
# bin, the desktop entry, the icons and the AppStream file, each where a desktop looks for it and
# accepted by the freedesktop and AppStream validators. Then the installed program, started through
# the link from another working directory in a real X server: a click on 上の句モード starts a drill
# from the poem file beside the program, and SIGTERM ends it through the close path, which writes
# the scores beside the program and the log in the working directory.
#
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

if [ "${1:-}" != --inside ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --inside "$@"
fi
shift
build=$1
source=$2

source "$(dirname "$0")/scripttest.sh"

# Whether a code page 932 file has at least that many rows.
has_rows() { [ -f "$2" ] && [ "$(iconv -f CP932 "$2" | wc -l)" -ge "$1" ]; }

# Width and height of a PNG, from its IHDR chunk.
png_size() {
    [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || return 1
    local b
    read -ra b < <(od -An -tu1 -j16 -N8 "$1")
    echo "$(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]))x$(((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7]))"
}

prefix="$work/my prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.out" 2>&1 || fail "cmake --install failed"

id=io.github.mirokasa.Mirokasa
program="$prefix/lib/mirokasa"
desktop="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"

# The program's folder and the link.
[ -f "$program/mirokasa" ] && [ -x "$program/mirokasa" ] || fail "no executable in $program"
for module in mirokasa_history_module.so mirokasa_stats_module.so mirokasa_activation_module.so; do
    [ -f "$program/$module" ] || fail "no $module in $program"
done
cmp -s "$program/100all.dat" "$source/data/100all.dat" || fail "100all.dat is not the poem file"
[ -L "$prefix/bin/mirokasa" ] || fail "bin/mirokasa is not a link"
[ "$(readlink "$prefix/bin/mirokasa")" = ../lib/mirokasa/mirokasa ] ||
    fail "bin/mirokasa points to $(readlink "$prefix/bin/mirokasa")"

# The icons.
for side in 32 48 64 128 256; do
    png="$prefix/share/icons/hicolor/${side}x${side}/apps/mirokasa.png"
    [ "$(png_size "$png")" = "${side}x${side}" ] || fail "$png is not a ${side} pixel PNG"
done
cmp -s "$prefix/share/icons/hicolor/scalable/apps/mirokasa.svg" "$source/assets/icon.svg" ||
    fail "the scalable icon is not assets/icon.svg"

# The desktop entry and the AppStream file.
desktop-file-validate "$desktop" >"$work/validate.out" 2>&1 ||
    fail "desktop-file-validate: $(cat "$work/validate.out")"
[ ! -s "$work/validate.out" ] || fail "desktop-file-validate: $(cat "$work/validate.out")"
appstreamcli validate --no-net "$metainfo" >"$work/validate.out" 2>&1 ||
    fail "appstreamcli validate: $(cat "$work/validate.out")"

key() { sed -n "s/^$1=//p" "$desktop"; }
expect_key() {
    [ "$(key "$1")" = "$2" ] || fail "desktop entry: $1=$(key "$1"), not $2"
}
expect_key Type Application
expect_key Name ミロカサ
expect_key 'Name\[ja\]' ミロカサ
expect_key Icon mirokasa
expect_key Terminal false
expect_key Categories 'Education;'
# The path has a space, so Exec quotes it; Path is a plain string.
expect_key Exec "\"$program/mirokasa\""
expect_key Path "$program"
[ -n "$(key Comment)" ] && [ -n "$(key 'Comment\[ja\]')" ] || fail "desktop entry: no Comment"

grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "metainfo does not launch $id.desktop"
grep -q '<summary>[^<]' "$metainfo" || fail "metainfo has no English summary"
grep -q '<summary xml:lang="ja">[^<]' "$metainfo" || fail "metainfo has no Japanese summary"

# The installed program, started through the link from a folder without a poem file.
run="$work/run"
mkdir "$run"
(cd "$run" && exec env PULSE_SERVER="unix:$work/no-sound-server" XDG_RUNTIME_DIR="$work" \
    "$prefix/bin/mirokasa") >"$work/program.out" 2>&1 &
pid=$!

wid=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1) ||
    fail "the window did not appear"
[ -n "$wid" ] || fail "the window did not appear"
wait_for "the default score file beside the program" test -f "$program/score.dat"
wait_for "the history beside the program" test -f "$program/history.sqlite"
# Made at load; the close path has to write it again.
rm "$program/score.dat"

# 上の句モード: Command2(0) at 196,48, 277 x 25 pixels. The drill's log header shows that the
# poem file was found.
click_client "$wid" 334 60
wait_for "the log header in the working directory" has_rows 2 "$run/log_KA.csv"

kill -TERM "$pid"
ended_well "$pid" 200 "SIGTERM"

[ "$(iconv -f CP932 "$program/score.dat" | tr -d '\r' | wc -l)" -eq 102 ] ||
    fail "no whole score file beside the program after close"
[ ! -e "$run/score.dat" ] || fail "a score file appeared in the working directory"
[ ! -e "$program/log_KA.csv" ] || fail "the log went beside the program, not to the working directory"

echo "install: files in place and valid; the installed program found its poems and kept its scores"
