// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/answerfacts.h"
#include "history/fieldhistory.h"

#include <QDate>
#include <QList>
#include <QMap>

/// The reaction by kimariji length in one month, for typed answers and for 一人取り's takes side
/// by side.
struct ReactionMonth
{
    QDate month;               ///< its first day
    QMap<int, double> typed;   ///< kimariji length → median reaction of the typed answers, ms
    QMap<int, int> typedCount; ///< kimariji length → typed answers counted
    QMap<int, double> taken;   ///< kimariji length → median reaction of the takes, ms
    QMap<int, int> takenCount; ///< kimariji length → takes counted
};

/// Month by month, oldest first, the median reaction by kimariji length: of the correct upper-
/// phrase answers timed from the deciding kana (`reactionTicks`), by the poem's kimariji
/// (`lengthOfPoem`, in kana), and of the takes timed by ear after the deciding sound, by the
/// kimariji in force when the card was read. Months with neither are left out.
QList<ReactionMonth> reactionByLengthOverTime(const QList<AnswerFact> &answers,
                                              const QList<FieldTakeRow> &takes,
                                              const QList<int> &lengthOfPoem);
