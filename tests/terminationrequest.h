// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Asks this process to end as the system asks it: SIGTERM, or on Windows a Ctrl+Break from the
// console, which is what ends a console program there short of killing it.

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#endif

/// Sends the request; false when it could not be sent.
inline bool requestTermination()
{
#ifdef _WIN32
    return GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, 0) != 0;
#else
    return std::raise(SIGTERM) == 0;
#endif
}
