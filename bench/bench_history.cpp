// SPDX-License-Identifier: GPL-3.0-or-later
// Recording one answer in the history: the time `answered` adds to the answer path, its own
// transaction committed to the disk; and what the window itself pays since the recording runs on
// a thread of its own (the answer queued), with the commits after it. The file lives in the current
// folder, not in a memory-backed temporary one, so that every commit really waits for the disk.
// Besides the mean, the run reports the 50th and 99th percentile of single answers, in
// microseconds.

#include "drill/notifier.h"
#include "history/backgroundrecording.h"
#include "history/historydatabase.h"
#include "history/historyrecorder.h"

#include <QCoreApplication>
#include <QDir>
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

void BM_recordAnswer(benchmark::State &state)
{
    QTemporaryDir dir(QDir::current().filePath(QStringLiteral("bench-history-XXXXXX")));
    NoNotifier notifier;
    HistoryDatabase history(historyFilePath(dir.path()));
    if (!history.openForRecording(notifier)) {
        state.SkipWithError("no history file");
        return;
    }
    HistoryRecorder recorder(history, notifier);
    recorder.drillStarted(DrillRecord{QDateTime::currentDateTime()});

    std::vector<double> micros;
    micros.reserve(1 << 16);
    qint64 k = 0;
    for (auto _ : state) {
        ++k;
        const AnswerEvent event{int(k % 100),
                                AnswerResult::Correct,
                                QStringLiteral("わがころもではつゆにぬれつつ"),
                                k,
                                40,
                                std::nullopt,
                                500,
                                480};
        const auto start = std::chrono::steady_clock::now();
        recorder.answered(event);
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    if (!recorder.recording()) {
        state.SkipWithError("recording stopped");
        return;
    }
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) { return micros[static_cast<size_t>(q * (micros.size() - 1))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
}
BENCHMARK(BM_recordAnswer)->Unit(benchmark::kMicrosecond);

AnswerEvent answerNumber(qint64 k)
{
    return AnswerEvent{int(k % 100),
                       AnswerResult::Correct,
                       QStringLiteral("わがころもではつゆにぬれつつ"),
                       k,
                       40,
                       std::nullopt,
                       500,
                       480};
}

void BM_queueAnswer(benchmark::State &state)
{
    QTemporaryDir dir(QDir::current().filePath(QStringLiteral("bench-history-XXXXXX")));
    NoNotifier notifier;
    BackgroundRecording recording(historyFilePath(dir.path()), notifier);
    recording.drillStarted(DrillRecord{QDateTime::currentDateTime()});
    recording.waitForQueue();

    std::vector<double> micros;
    micros.reserve(1 << 16);
    qint64 k = 0;
    for (auto _ : state) {
        const AnswerEvent event = answerNumber(++k);
        const auto start = std::chrono::steady_clock::now();
        recording.answered(event);
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        // An answer comes at most every few hundred milliseconds; the queue never builds up.
        state.PauseTiming();
        recording.waitForQueue();
        state.ResumeTiming();
    }
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) { return micros[static_cast<size_t>(q * (micros.size() - 1))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
}
BENCHMARK(BM_queueAnswer)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
