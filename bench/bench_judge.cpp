// SPDX-License-Identifier: GPL-3.0-or-later
// The time from Enter to the result line: enterAnswer with tones faked, for a correct
// and for a wrong answer. Besides the mean, each run reports the 50th and 99th percentile of
// single calls, in microseconds.

#include "base/recordfile.h"
#include "drill/engine/drillengine.h"
#include "drill/notifier.h"
#include "drill/randomsource.h"

#include "quietdrill.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

class NoNotifier : public Notifier
{
public:
    void notify(const QString &) override {}
};

// A poem file in which every poem has the same lower phrase, so one typed answer fits them all.
QString writePoems(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("100all.dat"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    RecordWriter writer(&file);
    for (int i = 1; i <= 100; ++i) {
        if (!writer.writeRow({RecordItem(i), QStringLiteral("秋の田の　かりほの庵の"),
                              QStringLiteral("あきのたの かりほのいほの とまをあらみ"),
                              QStringLiteral("わがころもではつゆにぬれつつ"),
                              QStringLiteral("天智天皇"), QStringLiteral("てんじてんのう"),
                              QStringLiteral("あきの")}))
            return {};
    }
    return path;
}

void judge(benchmark::State &state, const QString &typed)
{
    QTemporaryDir dir;
    const QString poems = writePoems(dir);
    QuietView view;
    SilentSound sound;
    ClockSeededRandom random;
    NoNotifier notifier;
    DiscardingLog log;
    DrillEngine engine(DrillSurroundings{view, sound, random, notifier, log});
    engine.setJudgedLengthIndex(11);
    engine.startUp(QList<double>(poemCount, 500));
    if (poems.isEmpty() || engine.startMode(Mode::UpperPhrase, poems)) {
        state.SkipWithError("no poem file");
        return;
    }

    std::vector<double> micros;
    micros.reserve(1 << 20);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine.enterAnswer(typed);
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        // The next question, as the end of the feedback draws it.
        engine.endFeedback();
        // Wrong answers raise the weight by a fifth each time; start it over now and then.
        if (engine.weight()[engine.current()] > 1e12) {
            state.PauseTiming();
            engine.startUp(QList<double>(poemCount, 500));
            state.ResumeTiming();
        }
    }
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) { return micros[static_cast<size_t>(q * (micros.size() - 1))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
}

void BM_enterAnswerCorrect(benchmark::State &state)
{
    judge(state, QStringLiteral("わがころもではつゆにぬれつつ"));
}
BENCHMARK(BM_enterAnswerCorrect);

void BM_enterAnswerWrong(benchmark::State &state)
{
    judge(state, QStringLiteral("わがころもでわつゆにぬれつて"));
}
BENCHMARK(BM_enterAnswerWrong);

} // namespace
