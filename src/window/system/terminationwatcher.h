// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <memory>

/// Turns the system's requests to end the program into a Qt signal on the GUI thread, so that a
/// logout or a Ctrl+C ends the program through the same path as the close button.
///
/// On Linux these are SIGTERM, SIGINT and SIGHUP: the signal handler only writes one byte to a
/// socket, and everything else happens in the event loop. On Windows they are the console's
/// Ctrl+C, Ctrl+Break and close, and the end of the user's session (logoff or shutdown), each
/// reported as the signal that stands for it there (SIGINT, SIGBREAK, SIGTERM); a session that
/// ends waits until the window has closed, since the system ends the process right after.
class TerminationWatcher : public QObject
{
    Q_OBJECT

public:
    /// Installs the handlers. Only one watcher is active at a time; a second one watches nothing.
    explicit TerminationWatcher(QObject *parent = nullptr);
    /// Puts back the handlers that were there before.
    ~TerminationWatcher() override;

    /// Whether this watcher has its handlers installed.
    bool isWatching() const { return m_handlers != nullptr; }

signals:
    /// One of the requests arrived; `signalNumber` says which.
    void terminationRequested(int signalNumber);

private:
    /// The installed handlers and what they replaced, as the system has them.
    struct Handlers;

    std::unique_ptr<Handlers> m_handlers;
};
