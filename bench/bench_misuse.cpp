// SPDX-License-Identifier: GPL-3.0-or-later
// What the start-up path gained for misuse: taking the program folder's lock before the window (the
// listening for second starts waits until after its first frame), and reading the score file
// through the bounded reader.

#include "drill/notifier.h"
#include "store/scorefile.h"
#include "window/system/singleinstance.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

class QuietNotifier : public Notifier
{
public:
    void notify(const QString &) override {}
};

void BM_SingleInstanceAcquire(benchmark::State &state)
{
    QTemporaryDir folder;
    for (auto _ : state) {
        SingleInstance instance(folder.path(), QCoreApplication::applicationDirPath());
        benchmark::DoNotOptimize(instance.acquire());
    }
}
BENCHMARK(BM_SingleInstanceAcquire)->Unit(benchmark::kMicrosecond);

void BM_LoadScores(benchmark::State &state)
{
    QTemporaryDir folder;
    QuietNotifier notifier;
    const QString path = scoreFilePath(folder.path());
    saveScores(path, Scores{}, notifier);
    for (auto _ : state)
        benchmark::DoNotOptimize(loadScores(path, notifier));
}
BENCHMARK(BM_LoadScores)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
