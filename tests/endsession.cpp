// SPDX-License-Identifier: GPL-3.0-or-later
// Ends the user's session for one window, as Windows does at a logoff: WM_QUERYENDSESSION, then
// WM_ENDSESSION, each sent and waited for. Usage: end_session TITLE
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: end_session TITLE\n");
        return 2;
    }
    const HWND window = FindWindowW(nullptr, argv[1]);
    if (!window) {
        std::fprintf(stderr, "end_session: no window with that title\n");
        return 1;
    }
    DWORD_PTR answer = 0;
    const UINT flags = SMTO_ABORTIFHUNG;
    if (!SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, flags, 10000,
                             &answer)) {
        std::fprintf(stderr, "end_session: WM_QUERYENDSESSION went unanswered\n");
        return 1;
    }
    if (!SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, flags, 10000,
                             &answer)) {
        std::fprintf(stderr, "end_session: WM_ENDSESSION went unanswered\n");
        return 1;
    }
    return 0;
}
