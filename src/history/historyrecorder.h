// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/drillrecord.h"
#include "history/historymodule.h"
#include "history/scorereset.h"

#include <QDateTime>
#include <QList>
#include <QSqlQuery>

#include <memory>
#include <optional>
#include <variant>

class HistoryDatabase;
class Notifier;
class QSqlError;

/// Writes each answer into an open history as one transaction, together with its drill's row
/// when it is the drill's first, and each reset of the scores as one. Every value goes in as a
/// bound parameter.
///
/// While another program holds the file (SQLite's busy), answers and resets wait here in order
/// and go in
/// with the next answer that finds the file free; the learner is told once. Any other failure
/// is said once, and nothing more is recorded in this run.
class HistoryRecorder : public HistoryRecording
{
public:
    /// Records into `database`, which must be open; what goes wrong is said through `notifier`.
    HistoryRecorder(HistoryDatabase &database, Notifier &notifier);

    void drillStarted(const DrillRecord &drill) override;
    /// Commits the run, ended now, before it returns.
    void kimarijiRunEnded(const QDateTime &started, const KimarijiRunResults &results) override;
    /// Commits the run that ended at `ended`.
    void kimarijiRunEndedAt(const QDateTime &started, const QDateTime &ended,
                            const KimarijiRunResults &results);
    /// Commits the 一人取り run, ended now, before it returns.
    void fieldRunEnded(const QDateTime &started, const FieldRunResults &results) override;
    void
    readFullKimarijiTakes(std::function<void(const QHash<int, QList<qint64>> &)> done) override;
    void fieldRunEndedAt(const QDateTime &started, const QDateTime &ended,
                         const FieldRunResults &results);
    /// Keeps the session's row from its start; one that cannot be written is left out of the
    /// list of sessions, and the answers go on being recorded.
    void sessionStarted(const Session &session) override;
    /// Completes the row of the session last started with its end and its figures.
    void sessionEnded(const Session &session) override;
    /// Commits the answer, answered now, before it returns, unless the file is busy.
    void answered(const AnswerEvent &event) override;
    /// Commits the answer given at `answeredAt`, after the ones still waiting.
    void answeredAt(const AnswerEvent &event, const QDateTime &answeredAt);
    /// Commits the reset after the answers still waiting, unless the file is busy.
    void scoresReset(const ScoreReset &reset) override;
    /// `recorded` is called once each answer has been tried, before `answered` returns.
    void setRecorded(std::function<void()> recorded) override { m_recorded = std::move(recorded); }
    /// Tries once more to write the answers that wait for a busy file; true when none is left.
    bool writeWaiting();

    /// The row id of the last answer committed, if any.
    std::optional<qint64> lastAnswerId() const { return m_lastAnswerId; }
    /// Whether answers are still being recorded.
    bool recording() const { return !m_stopped; }
    /// How many answers and resets wait for the file to be free.
    qsizetype waitingCount() const { return m_waiting.size(); }

private:
    // A drill and, once its first answer is in, its row id.
    struct Drill
    {
        DrillRecord record;
        std::optional<qint64> id;
    };
    struct Answer
    {
        std::shared_ptr<Drill> drill;
        AnswerEvent event;
        QDateTime answeredAt;
    };
    using Waiting = std::variant<Answer, ScoreReset>;
    bool record(const Waiting &waiting, QSqlError *error);
    // Inserts the answer (and its drill's row when needed) in the open transaction; the ids on
    // success.
    bool insertAnswer(const Answer &answer, qint64 *drillId, qint64 *answerId, QSqlError *error);

    HistoryDatabase &m_database;
    Notifier &m_notifier;
    QSqlQuery m_insertDrill;
    QSqlQuery m_insertAnswer;
    std::shared_ptr<Drill> m_drill{std::make_shared<Drill>()};
    QList<Waiting> m_waiting;
    std::optional<qint64> m_lastAnswerId;
    std::optional<qint64> m_sessionId; ///< the row of the session running
    bool m_stopped{false};
    bool m_busyShown{false};
    std::function<void()> m_recorded;
};

/// The text an answer's result is stored as: correct, wrong, pass or otetsuki.
QString resultName(AnswerResult result);
