// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/answerfacts.h"
#include "history/fieldhistory.h"
#include "history/kimarijihistory.h"
#include "history/sessionhistory.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

/// The weight each poem's last answer in each mode left; none for a poem not played in the mode.
struct ModeWeights
{
    std::array<std::optional<double>, poemCount> upper{};
    std::array<std::optional<double>, poemCount> lower{};

    const std::array<std::optional<double>, poemCount> &of(Mode mode) const
    {
        return mode == Mode::LowerPhrase ? lower : upper;
    }
};

/// Reads the weights from an open history for the poems that `facts`, read from it, has played in
/// each mode; on failure sets the reason and returns nothing.
std::optional<ModeWeights> readModeWeights(QSqlDatabase &db, const AnswerFacts &facts,
                                           QString *reason);

/// A reset of the scores, where it parts the answers.
struct ResetMark
{
    QDateTime at;
    qint64 lastAnswer{0};       ///< the id of the last answer before it; 0 when there was none
    qsizetype answersBefore{0}; ///< how many of the snapshot's answers came before it
};

/// What the statistics window draws from, read in one go through a connection of its own, so
/// that it can be read on any thread.
struct HistorySnapshot
{
    AnswerFacts facts;
    ModeWeights modeWeights;
    /// The recent sessions, the latest first; none from a history that has no sessions yet.
    QList<SessionRow> sessions;
    /// The recent 決まり字変化 runs, the latest first; none from a history without them yet.
    QList<KimarijiRunRow> kimarijiRuns;
    QList<ResetMark> resets; ///< oldest first
    /// Every card taken in 一人取り, oldest first; none from a history that has none.
    QList<FieldTakeRow> fieldTakes;
    QString error; ///< why the history could not be read; empty when it was

    /// Where the answers after the last reset begin in `facts.answers`; 0 without a reset.
    qsizetype firstAnswerAfterReset() const
    {
        return resets.isEmpty() ? 0 : resets.last().answersBefore;
    }
    /// Whether poem `poem` has an answer after the last reset (in `mode`, or in any).
    bool answeredAfterReset(int poem, std::optional<Mode> mode = std::nullopt) const;
};

/// How many of the latest sessions 成績 lists.
inline constexpr int recentSessionCount = 50;

/// Reads the history at `path`. The connection is opened and closed on the calling thread.
HistorySnapshot readHistorySnapshot(const QString &path);

/// One poem's answers, read the same way.
struct PoemRead
{
    int poem{-1};
    QList<PoemAnswer> answers;
    QString error;
};

/// Reads every answer of poem `poem` from the history at `path`, on the calling thread.
PoemRead readPoemHistory(const QString &path, int poem);
