// SPDX-License-Identifier: GPL-3.0-or-later
// What the learner waits on with drill sets, on the committed poem file: the 出題範囲 dialog from
// the menu click to its counts, a new set applied in the middle of a drill, and what a mode's
// start now works out besides the question lists.

#include "drill/engine/drillengine.h"
#include "drill/kana/tomofuda.h"
#include "drill/notifier.h"
#include "drill/randomsource.h"
#include "drill/sets/drillsets.h"
#include "window/panels/drillsetdialog.h"

#include "quietdrill.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QString poemFilePath = QStringLiteral(MIROKASA_SOURCE_DIR "/data/100all.dat");

class NoNotifier : public Notifier
{
public:
    void notify(const QString &) override {}
};

DrillSetContext contextOfThePoemFile()
{
    DrillSetContext context;
    context.poems = readPoemFile(poemFilePath).poems;
    context.weights = QList<double>(poemCount, 500);
    return context;
}

// The dialog as the window opens it: the poem file read, every set counted, the boxes built.
void BM_OpenDrillSetDialog(benchmark::State &state)
{
    static int argc = 1;
    static char name[] = "bench_drillsets";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    for (auto _ : state) {
        DrillSetContext context;
        context.poems = readPoemFile(poemFilePath).poems;
        context.weights = QList<double>(poemCount, 500);
        DrillSetDialog dialog(context, DrillSetChoice{{DrillSet::kimarijiLength(1)}});
        benchmark::DoNotOptimize(dialog.chosenCount());
    }
}
BENCHMARK(BM_OpenDrillSetDialog)->Unit(benchmark::kMillisecond);

// Only the counting the dialog does, without its widgets.
void BM_CountEverySet(benchmark::State &state)
{
    const DrillSetContext context = contextOfThePoemFile();
    for (auto _ : state) {
        int total = 0;
        for (const DrillSet &set : offeredSets(context.poems))
            total += poemsCounted(poemsInSet(set, context));
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_CountEverySet)->Unit(benchmark::kMicrosecond);

// OK in the dialog during a drill: the set worked out and the sums rebuilt over it.
void BM_ApplySetMidDrill(benchmark::State &state)
{
    QuietView view;
    SilentSound sound;
    ClockSeededRandom random;
    NoNotifier notifier;
    DiscardingLog log;
    DrillEngine engine(DrillSurroundings{view, sound, random, notifier, log});
    engine.startUp(QList<double>(poemCount, 500));
    if (engine.startMode(Mode::UpperPhrase, poemFilePath)) {
        state.SkipWithError("no poem file");
        return;
    }
    const DrillSetChoice choices[] = {
        {{DrillSet::kimarijiLength(1)}},
        {{DrillSet::tomofuda(u"あさ"_qs), DrillSet::confusable(Mode::UpperPhrase),
          DrillSet::colour(u"青"_qs), DrillSet::weak()}},
    };
    int turn = 0;
    for (auto _ : state) {
        engine.setDrillSet(choices[turn], 10);
        turn = 1 - turn;
    }
}
BENCHMARK(BM_ApplySetMidDrill)->Unit(benchmark::kMicrosecond);

// Added to each mode's start: how far every answer must be typed to be told from the others.
void BM_DistinguishingLengths(benchmark::State &state)
{
    const QStringList answers = answersOf(contextOfThePoemFile().poems, Mode::UpperPhrase);
    for (auto _ : state)
        benchmark::DoNotOptimize(distinguishingLengths(answers));
}
BENCHMARK(BM_DistinguishingLengths)->Unit(benchmark::kMicrosecond);

} // namespace
