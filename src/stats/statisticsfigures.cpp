// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/statisticsfigures.h"

StatisticsFigures statisticsFigures(const HistorySnapshot &snapshot, const StatisticsFilter &filter,
                                    const QList<PoemGrouping> &groupings)
{
    // The answers the filter holds, all under one mode, so that the per-mode figures of the
    // history count every one of them whether one mode or both were chosen.
    constexpr Mode counted = Mode::UpperPhrase;
    AnswerFacts shown;
    const qsizetype first = filter.afterLastReset ? snapshot.firstAnswerAfterReset() : 0;
    shown.answers.reserve(snapshot.facts.answers.size() - first);
    for (qsizetype i = first; i < snapshot.facts.answers.size(); ++i) {
        const AnswerFact &answer = snapshot.facts.answers[i];
        if ((!filter.mode || answer.mode == *filter.mode) && filter.holds(answer.poem)) {
            shown.answers.append(answer);
            shown.answers.last().mode = counted;
        }
    }
    // The weight the last answer left is the poem's weight now only when that answer came after
    // the last reset, whatever answers are shown: a reset set every weight back, so a poem not
    // answered since weighs as one never played.
    std::array<bool, poemCount> sinceReset{};
    for (qsizetype i = snapshot.firstAnswerAfterReset(); i < snapshot.facts.answers.size(); ++i) {
        const AnswerFact &answer = snapshot.facts.answers[i];
        if ((!filter.mode || answer.mode == *filter.mode) && answer.poem >= 0 &&
            answer.poem < poemCount)
            sinceReset[static_cast<size_t>(answer.poem)] = true;
    }
    const auto &weights =
        filter.mode ? snapshot.modeWeights.of(*filter.mode) : snapshot.facts.lastWeight;
    for (int poem = 0; poem < poemCount; ++poem) {
        const auto at = static_cast<size_t>(poem);
        if (filter.holds(poem) && sinceReset[at])
            shown.lastWeight[at] = weights[at];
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
