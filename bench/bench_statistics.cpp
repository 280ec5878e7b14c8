// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the statistics window over a history of 100 000 answers, on the offscreen platform: the
// history read, the figures worked out, the window built, shown and painted. The first run goes
// through the module as the program does, so it also pays for loading Qt Charts once; the second
// opens the window again and again with everything loaded. Then the refresh after one more
// answer, while the window is open on its card map (/0) or on its chart (/1): from the call that
// the history holds it to the new figures drawn, with the longest time the window's thread was held
// meanwhile (longest_hold_ms), the longest turn that put the figures into the widgets (draw_ms) and
// the longest painting of what they changed (repaint_ms).

#include "drill/notifier.h"
#include "history/historydatabase.h"
#include "stats/statisticsmodule.h"
#include "stats/statisticswindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPluginLoader>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int answerCount = 100000;

class NoNotifier : public Notifier
{
public:
    void notify(const QString &) override {}
};

// 100 000 answers over a year of days, in both modes, every fourth one wrong, every third one read
// at a pace with its reaction; the scores reset three times on the way, each with its hundred
// weights.
constexpr int sessionCount = 3650;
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
    QSqlQuery reset(db);
    for (int at : {answerCount / 4, answerCount / 2, answerCount * 3 / 4}) {
        reset.exec(QStringLiteral("INSERT INTO score_reset (reset_at, last_answer, weight_after)"
                                  " VALUES ('%1', %2, 99999)")
                       .arg(start.addSecs(qint64(at) * 315 + 1).toString(Qt::ISODateWithMs))
                       .arg(at));
        const qint64 id = reset.lastInsertId().toLongLong();
        for (int poem = 0; poem < poemCount; ++poem) {
            if (!reset.exec(QStringLiteral("INSERT INTO reset_weight VALUES (%1, %2, 480)")
                                .arg(id)
                                .arg(poem)))
                return false;
        }
    }
    // Ten sessions a day over the year, each with its figures, of which 成績 lists the latest.
    QSqlQuery session(db);
    session.prepare("INSERT INTO session (started, ended, mode, kind, drill_set, set_name, planned,"
                    " finished, asked, correct, wrong, passes, otetsuki, total_ticks, mean_ticks,"
                    " median_ticks) VALUES (?, ?, ?, ?, '', '全札', ?, ?, 20, 15, 4, 1, 1, 9000,"
                    " 420.5, 400)");
    for (int i = 0; i < sessionCount; ++i) {
        const QDateTime started = start.addSecs(qint64(i) * 8640);
        session.addBindValue(started.toString(Qt::ISODateWithMs));
        session.addBindValue(started.addSecs(300).toString(Qt::ISODateWithMs));
        session.addBindValue(i % 2);
        session.addBindValue(i % 3 == 0 ? QStringLiteral("pass") : QStringLiteral("open"));
        session.addBindValue(i % 3 == 0 ? 20 : 0);
        session.addBindValue(i % 3 == 0 ? 1 : 0);
        if (!session.exec())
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

// Shows the window and waits until it has drawn the history's figures, read on its worker.
void open(QWidget *window)
{
    window->show();
    auto *status = window->findChild<QLabel *>(QStringLiteral("statisticsStatus"));
    while (status && status->text().isEmpty())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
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

void BM_refreshAfterOneAnswer(benchmark::State &state)
{
    if (!fixture().ready) {
        state.SkipWithError("no history");
        return;
    }
    StatisticsWindow window(fixture().source);
    open(&window);
    // Page 0 is the card map, page 1 the chart by day.
    window.findChild<QTabWidget *>(QStringLiteral("statisticsTabs"))
        ->setCurrentIndex(int(state.range(0)));
    QApplication::processEvents();
    // The recorder's part is not the window's: each answer is written outside the timing.
    QSqlDatabase writer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "bench writer");
    writer.setDatabaseName(fixture().source.historyPath);
    if (!writer.open()) {
        state.SkipWithError("no writer");
        return;
    }
    double longestHold = 0;
    double longestDraw = 0;
    double longestRepaint = 0;
    int written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QSqlQuery insert(writer);
        insert.exec(
            QStringLiteral("INSERT INTO answer (drill, answered, poem, typed, result, ticks,"
                           " weight_before, weight_after) VALUES (1,"
                           " '2024-12-31T20:00:00.000', %1, 'a', 'correct', 150, 480, 315)")
                .arg(written++ % 100));
        state.ResumeTiming();

        QEventLoop loop;
        QElapsedTimer sinceBeat;
        // The turn that puts the new figures into the widgets ends with this signal.
        QObject::connect(&window, &StatisticsWindow::figuresShown, &loop, [&] {
            longestDraw = std::max(longestDraw, double(sinceBeat.nsecsElapsed()) / 1e6);
            loop.quit();
        });
        // A beat on every turn of the event loop: the gaps between beats are the times the
        // window's thread was held.
        QTimer beat;
        beat.setInterval(0);
        QObject::connect(&beat, &QTimer::timeout, &loop, [&] {
            longestHold = std::max(longestHold, double(sinceBeat.nsecsElapsed()) / 1e6);
            sinceBeat.restart();
        });
        sinceBeat.start();
        beat.start();
        window.answerRecorded();
        loop.exec();
        QElapsedTimer painting;
        painting.start();
        // What the new figures changed is painted, as the next turn of the event loop would.
        QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
        longestRepaint = std::max(longestRepaint, double(painting.nsecsElapsed()) / 1e6);
        longestHold = std::max(longestHold, double(sinceBeat.nsecsElapsed()) / 1e6);
    }
    state.counters["longest_hold_ms"] = longestHold;
    state.counters["draw_ms"] = longestDraw;
    state.counters["repaint_ms"] = longestRepaint;
    QSqlQuery(writer).exec(
        QStringLiteral("DELETE FROM answer WHERE answered = '2024-12-31T20:00:00.000'"));
    writer.close();
    writer = QSqlDatabase();
    QSqlDatabase::removeDatabase("bench writer");
}
BENCHMARK(BM_refreshAfterOneAnswer)->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond);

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
