// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the statistics window over a history of 100 000 answers, on the offscreen platform: the
// history read, the figures worked out, the window built, shown and painted. The first run goes
// through the module as the program does, so it also pays for loading Qt Charts once; the second
// opens the window again and again with everything loaded.

#include "drill/notifier.h"
#include "history/historydatabase.h"
#include "stats/statisticsmodule.h"
#include "stats/statisticswindow.h"

#include <QApplication>
#include <QDir>
#include <QPluginLoader>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int answerCount = 100000;

class NoNotifier : public Notifier
{
public:
    void notify(const QString &) override {}
};

// 100 000 answers over a year of days, in both modes, every fourth one wrong, every third one read
// at a pace with its reaction.
bool writeHistory(const QString &path)
{
    NoNotifier notifier;
    HistoryDatabase history(path);
    if (!history.openForRecording(notifier))
        return false;
    QSqlDatabase &db = history.database();
    db.transaction();
    QSqlQuery drill(db);
    drill.exec("INSERT INTO drill VALUES (1, '2024-01-01T09:00:00.000', 0, 0, 5, '全札'),"
               " (2, '2024-01-01T09:00:00.000', 1, 0, 5, '全札')");
    QSqlQuery insert(db);
    insert.prepare("INSERT INTO answer (drill, answered, poem, typed, result, ticks, weight_before,"
                   " weight_after, reaction_ticks) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QDateTime start(QDate(2024, 1, 1), QTime(9, 0));
    for (int i = 0; i < answerCount; ++i) {
        insert.addBindValue(1 + i % 2);
        insert.addBindValue(start.addSecs(qint64(i) * 315).toString(Qt::ISODateWithMs));
        insert.addBindValue((i * 37) % 100);
        insert.addBindValue(QStringLiteral("わがころもではつゆにぬれつつ"));
        insert.addBindValue(i % 4 == 3 ? QStringLiteral("wrong") : QStringLiteral("correct"));
        insert.addBindValue(100 + (i * 7919) % 900);
        insert.addBindValue(500.0);
        insert.addBindValue(480.0);
        insert.addBindValue(i % 3 == 0 ? QVariant(20 + (i * 131) % 80) : QVariant());
        if (!insert.exec())
            return false;
    }
    return db.commit();
}

struct Fixture
{
    QTemporaryDir dir;
    StatisticsSource source;
    bool ready{false};

    Fixture()
    {
        source.historyPath = historyFilePath(dir.path());
        for (int i = 0; i < poemCount; ++i) {
            PoemRecord poem;
            poem.uta = QStringLiteral("歌%1").arg(i + 1);
            poem.kimariji = QStringLiteral("あいう").left(1 + i % 3);
            source.poems.append(poem);
        }
        ready = writeHistory(source.historyPath);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void open(QWidget *window)
{
    window->show();
    window->repaint();
    QApplication::processEvents();
}

void BM_openStatisticsFirstTime(benchmark::State &state)
{
    if (!fixture().ready) {
        state.SkipWithError("no history");
        return;
    }
    for (auto _ : state) {
        QPluginLoader loader(QStringLiteral(MIROKASA_STATS_MODULE));
        auto *module = qobject_cast<StatisticsModule *>(loader.instance());
        if (!module) {
            state.SkipWithError(qPrintable(loader.errorString()));
            return;
        }
        std::unique_ptr<QWidget> window(module->createWindow(fixture().source, nullptr));
        open(window.get());
    }
}
BENCHMARK(BM_openStatisticsFirstTime)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_openStatistics(benchmark::State &state)
{
    if (!fixture().ready) {
        state.SkipWithError("no history");
        return;
    }
    for (auto _ : state) {
        StatisticsWindow window(fixture().source);
        open(&window);
    }
}
BENCHMARK(BM_openStatistics)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    fixture();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
