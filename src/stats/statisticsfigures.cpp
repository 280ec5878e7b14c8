// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/statisticsfigures.h"

StatisticsFigures statisticsFigures(const HistorySnapshot &snapshot, const StatisticsFilter &filter,
                                    const QList<PoemGrouping> &groupings)
{
    // The answers the filter holds, all under one mode, so that the per-mode figures of the
    // history count every one of them whether one mode or both were chosen.
    constexpr Mode counted = Mode::UpperPhrase;
    AnswerFacts shown;
    shown.answers.reserve(snapshot.facts.answers.size());
    for (const AnswerFact &answer : snapshot.facts.answers) {
        if ((!filter.mode || answer.mode == *filter.mode) && filter.holds(answer.poem)) {
            shown.answers.append(answer);
            shown.answers.last().mode = counted;
        }
    }
    const auto &weights =
        filter.mode ? snapshot.modeWeights.of(*filter.mode) : snapshot.facts.lastWeight;
    for (int poem = 0; poem < poemCount; ++poem) {
        if (filter.holds(poem))
            shown.lastWeight[static_cast<size_t>(poem)] = weights[static_cast<size_t>(poem)];
    }

    StatisticsFigures figures;
    figures.answers = shown.answers.size();
    figures.poems = poemFigures(shown);
    figures.days = dailyProgress(shown, counted);
    for (const PoemGrouping &grouping : groupings) {
        QStringList groupOfPoem = grouping.groupOfPoem;
        for (int poem = 0; poem < groupOfPoem.size(); ++poem) {
            if (!filter.holds(poem))
                groupOfPoem[poem].clear();
        }
        figures.groups += groupFigures(shown, counted, groupOfPoem, grouping.names);
    }
    return figures;
}
