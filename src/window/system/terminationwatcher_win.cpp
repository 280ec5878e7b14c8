// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/system/terminationwatcher.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <windows.h>

#include <csignal>
#include <mutex>

namespace {

// How long a console close, logoff or shutdown waits for the window to close and save. The
// system ends the process after about five seconds in any case.
constexpr DWORD closeAllowanceMs = 4500;

// The one active watcher, reached from the thread on which the system calls the console handler.
std::mutex activeMutex;
TerminationWatcher *active = nullptr;
// Set once the active watcher is gone, that is once the window that owned it has closed.
HANDLE watcherGone = nullptr;

void post(TerminationWatcher *watcher, int signalNumber)
{
    QMetaObject::invokeMethod(
        watcher, [watcher, signalNumber] { emit watcher->terminationRequested(signalNumber); },
        Qt::QueuedConnection);
}

BOOL WINAPI onConsoleEvent(DWORD event)
{
    const bool ending =
        event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
    const int signalNumber = event == CTRL_C_EVENT       ? SIGINT
                             : event == CTRL_BREAK_EVENT ? SIGBREAK
                                                         : SIGTERM;
    HANDLE gone = nullptr;
    {
        const std::lock_guard lock(activeMutex);
        if (!active)
            return FALSE;
        post(active, signalNumber);
        gone = watcherGone;
    }
    // Returning ends the process at once for these three: first let the window close and save.
    if (ending)
        WaitForSingleObject(gone, closeAllowanceMs);
    return TRUE;
}

} // namespace

/// The end of the session comes to a program with windows as WM_ENDSESSION; the system ends the
/// process as soon as the message has been handled, so the window closes while it is handled.
struct TerminationWatcher::Handlers : QAbstractNativeEventFilter
{
    explicit Handlers(TerminationWatcher &watcher) : watcher(watcher) {}

    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        const MSG *msg = static_cast<const MSG *>(message);
        // Each top-level window gets the message; the window closes once.
        if (msg->message == WM_ENDSESSION && msg->wParam && !sessionEnded) {
            sessionEnded = true;
            emit watcher.terminationRequested(SIGTERM);
        }
        return false;
    }

    TerminationWatcher &watcher;
    bool sessionEnded{false};
};

TerminationWatcher::TerminationWatcher(QObject *parent) : QObject(parent)
{
    const std::lock_guard lock(activeMutex);
    if (active)
        return;
    HANDLE gone = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!gone)
        return;
    if (!SetConsoleCtrlHandler(onConsoleEvent, TRUE)) {
        CloseHandle(gone);
        return;
    }
    watcherGone = gone;
    active = this;
    m_handlers = std::make_unique<Handlers>(*this);
    if (auto *application = QCoreApplication::instance())
        application->installNativeEventFilter(m_handlers.get());
}

TerminationWatcher::~TerminationWatcher()
{
    if (!isWatching())
        return;
    if (auto *application = QCoreApplication::instance())
        application->removeNativeEventFilter(m_handlers.get());
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    HANDLE gone = nullptr;
    {
        const std::lock_guard lock(activeMutex);
        active = nullptr;
        gone = watcherGone;
        watcherGone = nullptr;
    }
    // A handler still waiting may now return, and the system end the process.
    SetEvent(gone);
    // The handle stays open: a handler that took it before the reset may still be waiting on it.
}
