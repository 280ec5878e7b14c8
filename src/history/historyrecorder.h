// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/drillrecord.h"
#include "history/historymodule.h"

#include <QSqlQuery>

#include <optional>

class HistoryDatabase;
class Notifier;

/// Writes each answer into an open history as one transaction, together with its drill's row
/// when it is the drill's first. Every value goes in as a bound parameter.
class HistoryRecorder : public HistoryRecording
{
public:
    /// Records into `database`, which must be open; a write that fails is said once through
    /// `notifier`, and nothing more is recorded in this run.
    HistoryRecorder(HistoryDatabase &database, Notifier &notifier);

    void drillStarted(const DrillRecord &drill) override;
    /// Commits the answer before it returns.
    void answered(const AnswerEvent &event) override;

    /// The row id of the last answer committed, if any.
    std::optional<qint64> lastAnswerId() const { return m_lastAnswerId; }
    /// Whether answers are still being recorded.
    bool recording() const { return !m_stopped; }

private:
    bool record(const AnswerEvent &event, QString *reason);

    HistoryDatabase &m_database;
    Notifier &m_notifier;
    QSqlQuery m_insertDrill;
    QSqlQuery m_insertAnswer;
    DrillRecord m_drill;
    std::optional<qint64> m_drillId;
    std::optional<qint64> m_lastAnswerId;
    bool m_stopped{false};
};

/// The text an answer's result is stored as: correct, wrong, pass or otetsuki.
QString resultName(AnswerResult result);
