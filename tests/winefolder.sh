# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the tests that run the Windows program under Wine; source it after scripttest.sh. A
# Wine folder of the test's own in $work, quiet, without the .NET and HTML engines' installers,
# on a UTF-8 locale; `wine` and `wineserver` are Wine's 64-bit commands.
# close_wine_window closes `wid` as a window manager does, asked again should a request go astray,
# and waits for `pid` to end well and for Wine to be done.
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=C.UTF-8
wine=$(command -v /usr/lib/wine/wine64 wine64 | head -n 1)
wineserver=$(command -v /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver wineserver | head -n 1)

close_wine_window() {
    local _
    for _ in 1 2 3; do
        "$closer" "$wid" 2>/dev/null || true
        ends_within "$pid" 100 && break
    done
    ended_well "$pid" 10 "its window was closed"
    "$wineserver" -w
}
