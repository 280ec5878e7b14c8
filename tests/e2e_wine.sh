#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows installer under Wine and Xvfb, for a user named 田中 on an English Windows (code
# page 1252, so that nothing depends on the local code page): a silent install into
# %LOCALAPPDATA%\Programs\ミロカサ with its Start menu entry and its entry in the Apps list; the
# installed program started from a practice folder, one question answered in romaji, the window
# closed as a window manager closes it; the score file and the log it leaves; an install again
# that keeps them; the uninstall, which keeps them when silent and removes them on request.
#
# Then a logoff while the program runs: it closes through the same path and saves its scores;
# before it, an install over the running copy, which stops and leaves the program as it was.
#
# Usage: e2e_wine.sh SETUP.EXE X11_CLOSE_WINDOW END_SESSION.EXE
set -euo pipefail

source "$(dirname "$0")/xserver.sh"
setup=$(realpath "$1")
closer=$(realpath "$2")
end_session=$(realpath "$3")

source "$(dirname "$0")/scripttest.sh"
source "$(dirname "$0")/x11drill.sh"

source "$(dirname "$0")/winefolder.sh"
export USER=田中
trap '"$wineserver" -k 2>/dev/null || true; cleanup' EXIT

on_failure() {
    [ -f "$log" ] && rows "$log" | sed 's/^/  log: /'
    [ -d "$program" ] && find "$program" -maxdepth 1 | sed 's/^/  installed: /'
    true
}

"$wine" wineboot -i >"$work/wineboot.out" 2>&1
home=$WINEPREFIX/drive_c/users/田中
program="$home/AppData/Local/Programs/ミロカサ"
link="$home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/ミロカサ.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Mirokasa'
[ -d "$home" ] || fail "Wine made no user folder for 田中"

# install: the silent install, waited for to the end.
install() {
    "$wine" "$setup" /S >"$work/setup.out" 2>&1 || fail "the installer ended with status $?"
    "$wineserver" -w
}

# ---- Installing ---------------------------------------------------------------------------------

install
for f in mirokasa.exe uninstall.exe 100all.dat qt.conf Qt6Core.dll Qt6Widgets.dll \
    mirokasa_history_module.dll mirokasa_stats_module.dll mirokasa_activation_module.dll \
    plugins/platforms/qwindows.dll plugins/sqldrivers/qsqlite.dll translations/qtbase_ja.qm; do
    [ -f "$program/$f" ] || fail "not installed: $f"
done
[ -f "$link" ] || fail "no Start menu entry"
"$wine" reg query "$key" >"$work/registry.out" 2>&1 || fail "no entry in the Apps list"
grep -q 'UninstallString.*uninstall.exe' "$work/registry.out" || fail "the Apps list has no uninstaller"

# ---- A question answered in the installed program -----------------------------------------------

# Started in a practice folder of its own, whose poems all share the lower phrase あいうえお
# かきくけこ: the logs go there, the scores beside the program.
practice="$home/練習"
mkdir -p "$practice"
write_poem_file "$practice/100all.dat"
log=$practice/log_KA.csv
(cd "$practice" && exec "$wine" 'C:\users\田中\AppData\Local\Programs\ミロカサ\mirokasa.exe') \
    >"$work/program.out" 2>&1 &
pid=$!
wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^ミロカサ$' | head -n 1) ||
    fail "no window titled ミロカサ"
[ -n "$wid" ] || fail "no window titled ミロカサ"
wait_for "the score file beside the program" test -f "$program/score.dat"

# 上の句モード: Command2(0) at 196,48, 277 x 25 pixels of the client area.
click_client "$wid" 334 60
wait_for "the log header" sh -c "[ \$(iconv -f CP932 '$log' | wc -l) -ge 2 ]"
timeout 5 xdotool windowfocus --sync "$wid" || true
# Romaji input is on from the first start.
xdotool type --delay 60 "aiueo"
xdotool key Return
wait_for "the caption after the answer" \
    sh -c "[ \"\$(xdotool getwindowname $wid)\" = 'ミロカサ - 1 / 1問' ]"

# Closed as a window manager closes it, asked again should a request go astray.
close_wine_window

mapfile -t scoreRows < <(rows "$program/score.dat")
[ "${#scoreRows[@]}" -eq 102 ] || fail "score.dat has ${#scoreRows[@]} rows"
answered=$(printf '%s\n' "${scoreRows[@]:0:100}" | grep -cvx 99999 || true)
[ "$answered" -eq 1 ] || fail "$answered weights changed, not one"
[ "${scoreRows[100]}" = "0,2,1" ] && [ "${scoreRows[101]}" = "0,0,0,0,0" ] ||
    fail "settings rows: ${scoreRows[100]} / ${scoreRows[101]}"
grep -c $'\r$' "$program/score.dat" | grep -qx 102 || fail "score.dat rows do not end in CR LF"
mapfile -t logRows < <(rows "$log")
[ "${#logRows[@]}" -eq 3 ] || fail "the log has ${#logRows[@]} rows, not 3"
[[ ${logRows[2]} =~ ^[0-9]+,\"かみのく[0-9]+\",\"あいうえお\",\"あいうえおかきくけこ\",[0-9]+$ ]] ||
    fail "answer row: ${logRows[2]}"

# ---- A logoff closes the window and saves ------------------------------------------------------

(cd "$practice" && exec "$wine" 'C:\users\田中\AppData\Local\Programs\ミロカサ\mirokasa.exe') \
    >"$work/program.out" 2>&1 &
pid=$!
timeout 60 xdotool search --sync --onlyvisible --name '^ミロカサ$' >/dev/null ||
    fail "no window at the second start"
wait_for "the score file at the second start" test -f "$program/score.dat"

# Installing over the running copy stops before it touches a file.
stamp=$(stat -c %Y.%s "$program/mirokasa.exe")
if "$wine" "$setup" /S >"$work/setup-running.out" 2>&1; then
    fail "the installer went on over a running copy"
fi
[ "$(stat -c %Y.%s "$program/mirokasa.exe")" = "$stamp" ] ||
    fail "the installer replaced the running program"
kill -0 "$pid" 2>/dev/null || fail "the program ended while the installer ran"

cp "$program/score.dat" "$work/score.first"
# Made at start; it must come back from the close path.
rm "$program/score.dat"
"$wine" "$end_session" ミロカサ >"$work/end_session.out" 2>&1 || fail "the logoff was not delivered"
ended_well "$pid" 100 "the session ended"
"$wineserver" -w
cmp -s "$program/score.dat" "$work/score.first" || fail "the logoff did not save the scores"

# ---- Installing again keeps the learner's files --------------------------------------------------

printf '[General]\r\n' >"$program/mirokasa.ini"
cp "$program/score.dat" "$work/score.before"
[ -f "$program/history.sqlite" ] || fail "no history.sqlite beside the program"
install
cmp -s "$program/score.dat" "$work/score.before" || fail "installing again changed score.dat"
[ -f "$program/mirokasa.ini" ] && [ -f "$program/history.sqlite" ] ||
    fail "installing again lost mirokasa.ini or history.sqlite"

# ---- Uninstalling --------------------------------------------------------------------------------

uninstall() {
    "$wine" "$program/uninstall.exe" /S "$@" >"$work/uninstall.out" 2>&1 || true
    # The uninstaller runs on from a copy of itself; it is over when Wine has no process left.
    "$wineserver" -w
}
uninstall
[ ! -e "$program/mirokasa.exe" ] && [ ! -e "$program/plugins" ] && [ ! -e "$program/uninstall.exe" ] ||
    fail "uninstalling left the program"
[ ! -e "$link" ] || fail "uninstalling left the Start menu entry"
! "$wine" reg query "$key" >/dev/null 2>&1 || fail "uninstalling left the Apps list entry"
cmp -s "$program/score.dat" "$work/score.before" || fail "a silent uninstall removed score.dat"

install
uninstall /REMOVEDATA
[ ! -e "$program" ] || fail "uninstalling with /REMOVEDATA left $(ls "$program")"

echo "e2e wine: installed for 田中, answered one question, closed, saved at a logoff, refused an install over the running copy, kept and removed the scores"
