// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/drillrecord.h"
#include "history/historyjournal.h"
#include "history/historymodule.h"
#include "history/scorereset.h"

#include <QDateTime>
#include <QList>
#include <QSqlQuery>

#include <memory>
#include <optional>

class HistoryDatabase;
class Notifier;
class QSqlError;

/// Writes each answer into an open history as one transaction, together with its drill's row
/// when it is the drill's first, and each reset of the scores and each session's start and end
/// as one. Every value goes in as a bound parameter.
///
/// What cannot be written now (another program holds the file, the disk is full, the file went
/// away) waits here in order, and in a file beside the history (`journalPath`), and goes in with
/// the next answer that finds the file writable; the learner is told once when it stops and once
/// when it has caught up. What a run before left in that file goes in first, once each, and is
/// said once. Before each write the file on disk is checked to be the one opened; one deleted or
/// replaced is opened anew, with its schema made, and that is said once.
class HistoryRecorder : public HistoryRecording
{
public:
    /// Records into `database`, which must be open; what goes wrong is said through `notifier`.
    HistoryRecorder(HistoryDatabase &database, Notifier &notifier);

    void drillStarted(const DrillRecord &drill) override;
    /// Commits the run, ended now, after what waits, unless the file cannot take it.
    void kimarijiRunEnded(const QDateTime &started, const KimarijiRunResults &results) override;
    /// Commits the run that ended at `ended`, after what waits.
    void kimarijiRunEndedAt(const QDateTime &started, const QDateTime &ended,
                            const KimarijiRunResults &results);
    /// Commits the 一人取り run, ended now, before it returns.
    void fieldRunEnded(const QDateTime &started, const FieldRunResults &results) override;
    void
    readFullKimarijiTakes(std::function<void(const QHash<int, QList<qint64>> &)> done) override;
    void fieldRunEndedAt(const QDateTime &started, const QDateTime &ended,
                         const FieldRunResults &results);
    /// Keeps the session's row from its start, after the answers still waiting.
    void sessionStarted(const Session &session) override;
    /// Completes the row of the session last started with its end and its figures.
    void sessionEnded(const Session &session) override;
    /// Commits the answer, answered now, before it returns, unless the file cannot take it.
    void answered(const AnswerEvent &event) override;
    /// Commits the answer given at `answeredAt`, after the ones still waiting.
    void answeredAt(const AnswerEvent &event, const QDateTime &answeredAt);
    /// Commits the reset after the answers still waiting, unless the file cannot take it.
    void scoresReset(const ScoreReset &reset) override;
    /// `recorded` is called once each answer has been tried, before `answered` returns.
    void setRecorded(std::function<void()> recorded) override { m_recorded = std::move(recorded); }
    /// Tries once more to write what waits; true when nothing is left.
    bool writeWaiting();

    /// Takes what an earlier run left beside the history, ahead of anything given since, and
    /// tries to write it.
    void takeJournal();
    /// While held, what is given only waits, untried: for a close that must not wait on the file.
    void setHeld(bool held) { m_held = held; }
    /// Tries what waits once more without waiting on another program, and leaves what is still
    /// not written beside the history for the next start.
    void close();

    /// The row id of the last answer committed, if any.
    std::optional<qint64> lastAnswerId() const { return m_lastAnswerId; }
    /// Whether answers go into the history as they are given: the file is open, and nothing waits
    /// for a failure other than another program's hold.
    bool recording() const { return !m_stopped && !m_failing && !m_openPending; }
    /// How many items wait for the file to take them.
    qsizetype waitingCount() const { return m_waiting.size(); }

private:
    bool prepare();
    bool record(const WaitingItem &item, QSqlError *error);
    // Inserts the answer (and its drill's row when needed) in the open transaction; false when
    // it is not written, with the error set when it failed.
    bool insertAnswer(const WaitingAnswer &answer, qint64 *answerId, QSqlError *error);
    // The row of `session` already in the file, if any; false with the error when it cannot tell.
    bool findSession(const Session &session, std::optional<qint64> *id, QSqlError *error);
    bool insertSessionStart(const WaitingSessionStart &start, QSqlError *error);
    bool insertSessionEnd(const WaitingSessionEnd &end, QSqlError *error);
    bool insertKimarijiRun(const WaitingKimarijiRun &run, QSqlError *error);
    // After a failure: what waits is kept beside the history, and it is said once.
    void keepForLater(const QSqlError &error);
    void saveJournal();
    void removeJournal();
    // The file on disk is no longer the one open: opens it anew and forgets the rows it knew.
    void reopenReplaced();
    // Opens the file another program held at the first open; false while it is still held.
    bool openPending();

    HistoryDatabase &m_database;
    Notifier &m_notifier;
    QString m_journalPath;
    QSqlQuery m_insertDrill;
    QSqlQuery m_insertAnswer;
    std::shared_ptr<WaitingDrill> m_drill{std::make_shared<WaitingDrill>()};
    std::shared_ptr<WaitingSession> m_session; ///< the session running, if any
    QList<WaitingItem> m_waiting;
    std::optional<qint64> m_lastAnswerId;
    bool m_stopped{false};     ///< no file to record into in this run
    bool m_openPending{false}; ///< the file was held at the open: it is opened later
    bool m_failing{false};     ///< the last write failed for another reason than a hold
    bool m_held{false};        ///< closing: nothing more is tried
    bool m_busyShown{false};   ///< another program's hold has been said
    bool m_reopenShown{false}; ///< a file replaced has been said
    bool m_journalKept{false}; ///< the file beside the history holds what waits
    int m_fromJournal{0};      ///< answers of an earlier run not yet in
    int m_journalAnswers{0};   ///< answers an earlier run left
    std::function<void()> m_recorded;
    struct
    {
        std::optional<qint64> drill;
        std::optional<qint64> session;
    } m_committing; ///< the rows the transaction being written makes or finds
};
