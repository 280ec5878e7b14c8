// SPDX-License-Identifier: GPL-3.0-or-later
// The review of a run: the figures and their text for runs of 100, 1 000 and 10 000 answers, the
// time between 練習 > この回の振り返り and the review on screen, less the painting. And one step of
// a question read at a pace, which runs on every timer tick of such a drill.

#include "drill/engine/readingpace.h"
#include "drill/poems/poemfile.h"
#include "drill/results/runreview.h"

#include <benchmark/benchmark.h>

namespace {

// A run in which one answer in five is wrong and one in twenty a pass, over all the poems.
RunReview recordedRun(int answers)
{
    RunReview review;
    for (int i = 0; i < answers; ++i) {
        const int poem = (i * 37) % poemCount;
        AnswerResult result = AnswerResult::Correct;
        if (i % 5 == 4)
            result = AnswerResult::Wrong;
        else if (i % 20 == 7)
            result = AnswerResult::Pass;
        const qint64 ticks = 80 + (i * 7919) % 900;
        review.answered({poem, result, QString(), ticks, ticks / 3, std::nullopt, 500, 500});
    }
    return review;
}

QList<PoemRecord> somePoems()
{
    QList<PoemRecord> poems(poemCount);
    for (int i = 0; i < poemCount; ++i) {
        poems[i].id = RecordItem(i + 1);
        poems[i].kimariji = QStringLiteral("あさぼらけ");
    }
    return poems;
}

void BM_reviewOpened(benchmark::State &state)
{
    const RunReview review = recordedRun(static_cast<int>(state.range(0)));
    const QList<PoemRecord> poems = somePoems();
    for (auto _ : state)
        benchmark::DoNotOptimize(reviewText(review.summary(), poems));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_reviewOpened)->Arg(100)->Arg(1000)->Arg(10000)->Complexity();

void BM_revealStep(benchmark::State &state)
{
    const RevealSchedule schedule =
        revealSchedule(QStringLiteral("わたのはら こぎいでてみれば ひさかたの"), 6, 29);
    qint64 tick = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(schedule.shownText(tick));
        tick = (tick + 1) % (schedule.endTick() + 1);
    }
}
BENCHMARK(BM_revealStep);

} // namespace
