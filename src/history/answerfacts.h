// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/facts.h"
#include "drill/answerevent.h"
#include "drill/mode.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <optional>

class QSqlDatabase;

/// The few columns of one answer that the figures need, kept small: a history holds many.
struct AnswerFact
{
    qint16 poem{0};
    Mode mode{Mode::UpperPhrase};
    AnswerResult result{AnswerResult::Wrong};
    qint64 day{0}; ///< the local day of the answer, as a Julian day number
    qint64 ticks{0};
    std::optional<qint64> reactionTicks; ///< reading pace: from the deciding kana to the first key
};

/// Every answer of the history, oldest first, and the weight each poem's last answer left.
struct AnswerFacts
{
    QList<AnswerFact> answers;
    std::array<std::optional<double>, poemCount> lastWeight{};
    /// Rows left out because a part of them is not what the program writes: a date that is no
    /// day, a poem outside the hundred, a result it does not know.
    int skippedRows{0};
    /// For each answer id the facts were read up to (`marks`), how many of `answers` have an id
    /// up to it.
    QList<qsizetype> answersUpTo;
};

/// Reads the facts from an open history; on failure sets the reason and returns nothing. `marks`
/// are answer ids, lowest first, where the history is parted (its resets): `answersUpTo` tells
/// where each falls among the answers kept.
std::optional<AnswerFacts> readAnswerFacts(QSqlDatabase &db, QString *reason,
                                           const QList<qint64> &marks = {});

/// One answer of one poem, as its history lists it.
struct PoemAnswer
{
    QDateTime answered;
    Mode mode{Mode::UpperPhrase};
    AnswerResult result{AnswerResult::Wrong};
    QString typed;
    qint64 ticks{0};
    std::optional<qint64> firstKeyTicks;
    std::optional<qint64> reactionTicks;
    double weightBefore{0};
    double weightAfter{0};
    qint64 id{0}; ///< the answer's row, in the order answers were given
};

/// Every answer of poem `poem` (0..99), oldest first; on failure sets the reason.
std::optional<QList<PoemAnswer>> readPoemAnswers(QSqlDatabase &db, int poem, QString *reason);
