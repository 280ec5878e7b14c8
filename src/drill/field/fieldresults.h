// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/field/fielddeal.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QtGlobal>

#include <optional>

/// A card taken in 一人取り.
struct FieldTake
{
    int poem{0};
    int readIndex{0};               ///< its place in the reading order
    FieldSide side{FieldSide::Own}; ///< where it lay
    int kimarijiLength{0};          ///< the kimariji in force when it was read, in kana
    int fullLength{0};              ///< its kimariji with every card unread
    qint64 reaction{0};             ///< milliseconds from the deciding sound to the take
    bool early{false};              ///< 決まる前: taken before the deciding sound began
    bool byEar{true};               ///< timed from a sound heard, not from a silent voice's pace

    bool changed() const { return kimarijiLength < fullLength; }
};

/// A touch that was お手つき.
struct FieldFoul
{
    int read{0};      ///< the card being read
    int touched{0};   ///< the card touched
    bool dead{false}; ///< the card read was a 空札
};

/// A card on the field that nobody took while it was read.
struct FieldMiss
{
    int poem{0};
    int kimarijiLength{0};
    int fullLength{0};
};

/// What a run of 一人取り came to, for its results and the history.
struct FieldRunResults
{
    quint64 seed{0};
    FieldSize size{FieldSize::Match};
    int cards{0}; ///< cards dealt to the field
    int reads{0}; ///< cards read, 空札 too
    QList<FieldTake> takes;
    QList<FieldFoul> fouls;
    QList<FieldMiss> missed;
    QList<int> sent; ///< the cards sent across, in order
};

/// A card whose kimariji had shortened when it was read, and how its take went.
struct ChangedTake
{
    FieldTake take;
    /// The median of the same card's earlier takes at its full kimariji, when there were any.
    std::optional<double> earlierMedian;
    /// This take's reaction less that median (negative: faster after the change).
    std::optional<double> difference;
};

/// The figures the results show.
struct FieldFigures
{
    int timedTakes{0};                ///< takes after the deciding sound
    int earlyTakes{0};                ///< 決まる前, kept apart from the reactions
    std::optional<double> medianAll;  ///< of the timed takes
    QMap<int, double> medianByLength; ///< kimariji length in force → median reaction
    QMap<int, int> takesByLength;     ///< kimariji length in force → timed takes
    QList<ChangedTake> changed;       ///< timed takes whose kimariji had shortened
};

/// The figures of `results`; `earlier` holds, for each card, the reactions of its earlier takes
/// at its full kimariji (from the history), for the comparison of changed cards.
FieldFigures fieldFigures(const FieldRunResults &results,
                          const QHash<int, QList<qint64>> &earlier = {});
