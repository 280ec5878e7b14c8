// SPDX-License-Identifier: GPL-3.0-or-later
// The results screen of a 札流し of 100 cards: its figures worked out and its labels' texts
// written, from the pass's answers to the texts the screen shows, less the widgets. And the order
// of such a pass drawn by weight, at the moment the learner starts it.

#include "hundredcardpass.h"

#include "base/facts.h"
#include "drill/poems/poemfile.h"
#include "drill/randomsource.h"
#include "drill/results/sessionresults.h"
#include "drill/results/sessionsummary.h"
#include "drill/session/passplan.h"
#include "drill/session/session.h"

#include <benchmark/benchmark.h>

namespace {

void BM_resultsOfAHundredCardPass(benchmark::State &state)
{
    const Session session = hundredCardPass();
    const QList<PoemRecord> poems = hundredPoems();
    for (auto _ : state) {
        const SessionSummary summary = summarizeSession(session);
        benchmark::DoNotOptimize(sessionResultTexts(session, summary, poems));
    }
    state.counters["answers"] = double(session.answers.size());
    state.counters["missed"] = double(summarizeSession(session).mistakes.size());
}
BENCHMARK(BM_resultsOfAHundredCardPass)->Unit(benchmark::kMicrosecond);

void BM_passOrderOfAHundredCards(benchmark::State &state)
{
    QList<double> weights(poemCount);
    for (int i = 0; i < poemCount; ++i)
        weights[i] = 100 + 37 * ((i * 7) % 11);
    const QList<bool> eligible(poemCount, true);
    ClockSeededRandom random;
    random.seedFromClock();
    for (auto _ : state)
        benchmark::DoNotOptimize(PassPlan::draw(eligible, weights, {0, true}, random));
}
BENCHMARK(BM_passOrderOfAHundredCards)->Unit(benchmark::kMicrosecond);

} // namespace
