// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/historystatistics.h"
#include "stats/historysnapshot.h"

#include <QList>
#include <QStringList>

#include <optional>

/// What the learner chose to look at: one mode or both, and the poems of one set.
struct StatisticsFilter
{
    std::optional<Mode> mode;   ///< none for both modes
    QList<bool> poems;          ///< one flag per poem; empty for the whole hundred
    bool afterLastReset{false}; ///< only the answers given after the last reset of the scores

    bool holds(int poem) const { return poems.isEmpty() || poems.value(poem); }
};

/// A way to group the poems for the table: each poem's group name and the names in order.
struct PoemGrouping
{
    QStringList groupOfPoem;
    QStringList names;
};

/// Everything the window shows of a history under one filter.
struct StatisticsFigures
{
    QList<PoemFigures> poems; ///< all hundred, in order; a poem outside the filter has none
    QList<DayFigures> days;
    QList<GroupFigures> groups;
    qsizetype answers{0}; ///< the answers the filter holds
};

/// The figures of `snapshot` under `filter`, the groups' rows in the order of `groupings`. The
/// weight of a poem is the one its last answer in the chosen mode left, or its last answer in any
/// mode for both.
StatisticsFigures statisticsFigures(const HistorySnapshot &snapshot, const StatisticsFilter &filter,
                                    const QList<PoemGrouping> &groupings);
