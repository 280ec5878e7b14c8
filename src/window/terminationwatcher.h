// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

/// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the GUI thread, so that a logout or a
/// Ctrl+C ends the program through the same path as the close button. The signal handler only
/// writes one byte to a socket; everything else happens in the event loop.
class TerminationWatcher : public QObject
{
    Q_OBJECT

public:
    /// Installs the handlers. Only one watcher is active at a time; a second one watches nothing.
    explicit TerminationWatcher(QObject *parent = nullptr);
    /// Puts back the handlers that were there before.
    ~TerminationWatcher() override;

    /// Whether this watcher has its handlers installed.
    bool isWatching() const { return m_notifier != nullptr; }

signals:
    /// One of the signals arrived; `signalNumber` says which.
    void terminationRequested(int signalNumber);

private:
    void readSignals();

    QSocketNotifier *m_notifier{nullptr};
    struct sigaction m_previous[3]{};
};
