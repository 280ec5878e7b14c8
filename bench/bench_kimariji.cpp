// SPDX-License-Identifier: GPL-3.0-or-later
// 決まり字変化: every unread card's current kimariji after each read, over a whole match of a
// hundred reads, and the drill's own step (read, changes, judged answer) that the window waits on.

#include "drill/match/currentkimariji.h"
#include "drill/match/kimarijidrill.h"
#include "drill/match/matchreading.h"
#include "drill/poems/poemfile.h"
#include "drill/randomsource.h"

#include <benchmark/benchmark.h>

namespace {

const QList<PoemRecord> &committedPoems()
{
    static const QList<PoemRecord> poems =
        readPoemFile(QStringLiteral(MIROKASA_SOURCE_DIR "/data/100all.dat")).poems;
    return poems;
}

// The time of one read, as a counter beside the match's whole time.
void countPerRead(benchmark::State &state, qsizetype reads)
{
    state.counters["per_read"] = benchmark::Counter(static_cast<double>(reads),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

// One match: after each of the hundred reads, all hundred cards' kimariji as printed.
void BM_kimarijiOverAMatch(benchmark::State &state)
{
    const CurrentKimariji rule(committedPoems());
    const MatchDeal deal = dealMatch(20261224, rule.count());
    for (auto _ : state) {
        QList<bool> read(rule.count(), false);
        for (int poem : deal.order) {
            read[poem] = true;
            benchmark::DoNotOptimize(rule.texts(read));
        }
    }
    countPerRead(state, deal.order.size());
}
BENCHMARK(BM_kimarijiOverAMatch)->Unit(benchmark::kMicrosecond);

// The lengths alone, for a caller that needs no texts.
void BM_kimarijiLengthsOverAMatch(benchmark::State &state)
{
    const CurrentKimariji rule(committedPoems());
    const MatchDeal deal = dealMatch(20261224, rule.count());
    for (auto _ : state) {
        QList<bool> read(rule.count(), false);
        for (int poem : deal.order) {
            read[poem] = true;
            benchmark::DoNotOptimize(rule.lengths(read));
        }
    }
    countPerRead(state, deal.order.size());
}
BENCHMARK(BM_kimarijiLengthsOverAMatch)->Unit(benchmark::kMicrosecond);

// The drill's whole match: each read, its changes, and a typed answer judged.
void BM_drillMatch(benchmark::State &state)
{
    for (auto _ : state) {
        KimarijiDrill drill(committedPoems(), 20261224, {false, ChangeAnswerLevel::Typed});
        while (const std::optional<KimarijiRead> read = drill.readNext()) {
            QStringList typed;
            for (const KimarijiChange &change : read->changes)
                typed.append(change.after);
            benchmark::DoNotOptimize(drill.answerTyped(typed, 100));
        }
    }
    countPerRead(state, 100);
}
BENCHMARK(BM_drillMatch)->Unit(benchmark::kMicrosecond);

class FixedRandom : public RandomSource
{
public:
    void seedFromClock() override {}
    double fraction() override { return 0.5; }
};

// 読み上げ表示 in a match's order: the next card and its kimariji of the moment, as each paced
// question is drawn, over a whole match of a hundred reads.
void BM_matchReadingOverAMatch(benchmark::State &state)
{
    FixedRandom random;
    for (auto _ : state) {
        state.PauseTiming();
        MatchReading reading(committedPoems());
        state.ResumeTiming();
        for (int i = 0; i < 100; ++i)
            benchmark::DoNotOptimize(reading.next(random));
    }
    countPerRead(state, 100);
}
BENCHMARK(BM_matchReadingOverAMatch)->Unit(benchmark::kMicrosecond);

// What a new drill costs before its first read: the reading of the hundred phrases and the pairs.
void BM_ruleBuilt(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(CurrentKimariji(committedPoems()));
}
BENCHMARK(BM_ruleBuilt)->Unit(benchmark::kMicrosecond);

} // namespace
