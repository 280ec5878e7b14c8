// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The figures the statistics window shows, computed from the facts of a history. An answer's time
// and its reaction count only when it was correct, as in the review of a run; every answer, pass
// and お手つき included, counts towards the share of correct ones.

#include "history/answerfacts.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// The counts and times of a set of answers: one poem's, one day's or one group's.
struct AnswerFigures
{
    int answers{0};
    int correct{0};
    int otetsuki{0};
    std::optional<double> medianTicks;         ///< of the correct answers
    std::optional<double> medianReactionTicks; ///< of the correct answers read at a pace
    double shareCorrect() const { return answers ? double(correct) / answers : 0.0; }
};

/// What the history knows of one poem.
struct PoemFigures : AnswerFigures
{
    std::optional<double> weight; ///< the weight its last answer left; none if never played
};

/// The hundred poems' figures, in poem order, over both modes.
QList<PoemFigures> poemFigures(const AnswerFacts &facts);

/// One day of answers in one mode.
struct DayFigures : AnswerFigures
{
    QDate day;
};

/// Every day with answers in `mode`, oldest first.
QList<DayFigures> dailyProgress(const AnswerFacts &facts, Mode mode);

/// One group of poems, such as the one-sound cards, in one mode.
struct GroupFigures : AnswerFigures
{
    QString name;
    int poems{0};
};

/// The figures of each group in `groupNames`, in that order, for `mode`; `groupOfPoem` names
/// each poem's group (empty for none).
QList<GroupFigures> groupFigures(const AnswerFacts &facts, Mode mode,
                                 const QStringList &groupOfPoem, const QStringList &groupNames);

/// The names of the kimariji lengths, 一字決まり to 六字決まり.
QStringList kimarijiLengthNames();

/// Each poem's kimariji length group, from the length of its kimariji (spaces not counted).
QStringList kimarijiLengthGroups(const QStringList &kimariji);

/// The ticks of the last `count` correct answers, oldest first.
QList<qint64> lastCorrectTimes(const QList<PoemAnswer> &answers, int count = 20);
