// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Asks this process to end as the system asks it: SIGTERM, or on Windows the end of the user's
// session, the message that reaches each window as the user logs off.

#ifdef _WIN32
#include <QAbstractEventDispatcher>

#include <windows.h>
#else
#include <csignal>
#endif

/// Sends the request; false when it could not be sent.
inline bool requestTermination()
{
#ifdef _WIN32
    // Handed to the native event filters as the windows platform hands on every message; the
    // offscreen platform of the tests has no window to send it to.
    auto *dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher)
        return false;
    MSG message{};
    message.message = WM_ENDSESSION;
    message.wParam = TRUE;
    message.lParam = ENDSESSION_LOGOFF;
    qintptr result = 0;
    dispatcher->filterNativeEvent(QByteArrayLiteral("windows_generic_MSG"), &message, &result);
    return true;
#else
    return std::raise(SIGTERM) == 0;
#endif
}
