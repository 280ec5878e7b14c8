// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/system/terminationwatcher.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Signals cross from the handler to the event loop through one socket pair shared by the process,
// whose first descriptor also tells whether a watcher is active. The socket and its notifier are
// made before the handlers are installed, and the handlers are put back before the socket closes.
constexpr int watchedSignals[3] = {SIGTERM, SIGINT, SIGHUP};

// [0] is written by the handler, [1] is read by the event loop.
int signalSocket[2] = {-1, -1};

void onSignal(int signalNumber)
{
    // The signal may interrupt code about to read errno, which the write can change.
    const int savedErrno = errno;
    const char byte = static_cast<char>(signalNumber);
    // Non-blocking: if the socket is full, enough signals are already waiting to be read.
    [[maybe_unused]] const ssize_t written = ::write(signalSocket[0], &byte, 1);
    errno = savedErrno;
}

} // namespace

struct TerminationWatcher::Handlers
{
    QSocketNotifier *notifier{nullptr};
    struct sigaction previous[3]{};
};

TerminationWatcher::TerminationWatcher(QObject *parent) : QObject(parent)
{
    // This watcher keeps m_handlers null, so its destructor leaves the active one's handlers and
    // socket alone.
    if (signalSocket[0] != -1)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalSocket) != 0) {
        signalSocket[0] = signalSocket[1] = -1;
        return;
    }
    m_handlers = std::make_unique<Handlers>();
    m_handlers->notifier = new QSocketNotifier(signalSocket[1], QSocketNotifier::Read, this);
    connect(m_handlers->notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        // Bytes beyond 16 keep the socket readable, so the notifier fires again; a failed read
        // gives -1 and emits nothing.
        const ssize_t count = ::read(signalSocket[1], bytes, sizeof bytes);
        for (ssize_t i = 0; i < count; ++i)
            emit terminationRequested(static_cast<unsigned char>(bytes[i]));
    });

    struct sigaction action
    {
    };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i)
        ::sigaction(watchedSignals[i], &action, &m_handlers->previous[i]);
}

TerminationWatcher::~TerminationWatcher()
{
    if (!isWatching())
        return;
    for (int i = 0; i < 3; ++i)
        ::sigaction(watchedSignals[i], &m_handlers->previous[i], nullptr);
    // The notifier goes before its descriptor is closed, so the event loop does not poll a closed
    // one.
    delete m_handlers->notifier;
    ::close(signalSocket[0]);
    ::close(signalSocket[1]);
    signalSocket[0] = signalSocket[1] = -1;
}
