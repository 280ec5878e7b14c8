// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/historydatabase.h"
#include "history/historymodule.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <memory>

class HistoryRecorder;
class Notifier;
class QObject;

/// The history's recording on a thread of its own, so that opening the file, checking it and
/// each answer's commit never hold the window: a file another program holds makes a write wait
/// seconds. Answers are written in the order they were given, each with the time it was given;
/// what goes wrong is said on the thread that made the recording, through `notifier`.
class BackgroundRecording : public HistoryRecording
{
public:
    /// Opens the history at `path` on the recording's thread; a write waits up to
    /// `busyTimeoutMs` for another program's transaction before the answer waits for the next.
    BackgroundRecording(const QString &path, Notifier &notifier,
                        int busyTimeoutMs = HistoryDatabase::defaultBusyTimeoutMs);
    /// Tries what waits once more without waiting on another program, leaves what is still not
    /// written beside the history for the next start, and closes the file: never longer than
    /// one write's busy timeout.
    ~BackgroundRecording() override;
    BackgroundRecording(const BackgroundRecording &) = delete;
    BackgroundRecording &operator=(const BackgroundRecording &) = delete;

    void drillStarted(const DrillRecord &drill) override;
    /// Queues the reset after the answers given before it and returns at once.
    void scoresReset(const ScoreReset &reset) override;
    /// Queues the run with the time now and returns at once.
    void kimarijiRunEnded(const QDateTime &started, const KimarijiRunResults &results) override;
    /// Queues the 一人取り run with the time now and returns at once.
    void fieldRunEnded(const QDateTime &started, const FieldRunResults &results) override;
    /// Reads on the recording's thread; `done` is called on the making thread.
    void
    readFullKimarijiTakes(std::function<void(const QHash<int, QList<qint64>> &)> done) override;
    void sessionStarted(const Session &session) override;
    void sessionEnded(const Session &session) override;
    /// Queues the answer with the time now and returns at once.
    void answered(const AnswerEvent &event) override;
    void setRecorded(std::function<void()> recorded) override;

    /// For tests: waits until everything queued so far has been tried.
    void waitForQueue();

private:
    class Relay;
    // Runs `work` on the recording's thread, after what is queued before it.
    template <class Work> void post(Work &&work);
    // Posts a recording's work, held untried once the close has begun.
    template <class Work> void record(Work &&work);
    // Tells the making thread, from the recording's, that one more write has been tried.
    void tellRecorded();

    std::unique_ptr<Relay> m_relay;
    QThread m_thread;
    QObject *m_worker{nullptr}; ///< lives on m_thread; the queued work's receiver
    std::unique_ptr<HistoryDatabase> m_database;
    std::unique_ptr<HistoryRecorder> m_recorder;
    std::function<void()> m_recorded; ///< called on the making thread
    std::atomic<bool> m_closing{false};
};
