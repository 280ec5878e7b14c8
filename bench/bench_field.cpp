// SPDX-License-Identifier: GPL-3.0-or-later
// 一人取り on the offscreen platform, with a voice of the bench's own on a clock moved by hand:
// the field of 25 + 25 laid out and drawn at 1280 × 740; a click on the card read to the take
// drawn; and the window's thread held by each step of the reading (a look at the voice every
// 10 ms, the next phrase asked for with its kimariji of the moment), over whole runs.

#include "drill/field/fieldrun.h"
#include "drill/poems/poemfile.h"
#include "drill/randomsource.h"
#include "window/field/fieldpanel.h"
#include "window/field/fieldview.h"

#include "fakeclock.h"
#include "fakefieldvoice.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

class FixedRandom : public RandomSource
{
public:
    void seedFromClock() override {}
    double fraction() override { return 0.5; }
};

const QList<PoemRecord> &poems()
{
    static const QList<PoemRecord> read =
        readPoemFile(QStringLiteral(MIROKASA_SOURCE_DIR "/data/100all.dat")).poems;
    return read;
}

double milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_fieldLaidOutAndDrawn(benchmark::State &state)
{
    FieldView view(poems());
    QImage image(1280, 740, QImage::Format_ARGB32_Premultiplied);
    quint64 seed = 1;
    for (auto _ : state) {
        // A new field each time, laid out anew at the size of the window and drawn whole.
        view.showField(dealField(seed++, FieldSize::Match, 100), -1);
        view.resize(1280 - (seed % 2), 740);
        view.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_fieldLaidOutAndDrawn)->Unit(benchmark::kMillisecond);

void BM_clickToTakeDrawn(benchmark::State &state)
{
    FakeClock clock;
    FakeVoice voice(clock);
    FixedRandom random;
    QWidget window;
    window.resize(1280, 740);
    FieldPanel panel(poems(), random, clock, voice, &window);
    panel.setGeometry(window.rect());
    window.show();
    QImage image(panel.view()->size(), QImage::Format_ARGB32_Premultiplied);
    const FieldRun &run = panel.run();
    for (auto _ : state) {
        state.PauseTiming();
        if (run.stage() != FieldRun::Stage::Reading || run.field().count(FieldSide::Own) == 0) {
            panel.stopRun();
            panel.startRun();
            QApplication::processEvents();
            image = QImage(panel.view()->size(), QImage::Format_ARGB32_Premultiplied);
        }
        while (run.stage() == FieldRun::Stage::Reading &&
               !(run.phase() == FieldRun::Phase::Upper &&
                 run.field().sideOf(run.readCard()) == FieldSide::Own))
            clock.advance(FieldRun::pollMilliseconds);
        if (run.stage() != FieldRun::Stage::Reading) {
            state.ResumeTiming();
            continue;
        }
        clock.advance(voice.deciding().at + 300 - clock.now());
        const QPointF at = panel.view()->spotRect(run.field().spotOf(run.readCard())).center();
        state.ResumeTiming();
        // The click as the window gets it (自陣's cards only: a take from 敵陣 would wait for a
        // 送り札), to the field drawn without the card.
        QMouseEvent press(QEvent::MouseButtonPress, at, panel.view()->mapToGlobal(at),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel.view(), &press);
        panel.view()->render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_clickToTakeDrawn)->Unit(benchmark::kMillisecond);

void BM_windowThreadHeldByTheReading(benchmark::State &state)
{
    double longest = 0;
    qint64 steps = 0;
    for (auto _ : state) {
        FakeClock clock;
        FakeVoice voice(clock);
        FieldRun run(poems(), clock, voice);
        run.start(7, FieldSize::Match, false);
        // Nothing taken: every card read, each its three seconds, to the end of the run.
        while (run.stage() == FieldRun::Stage::Reading) {
            const auto start = std::chrono::steady_clock::now();
            clock.advance(FieldRun::pollMilliseconds);
            longest = std::max(longest, milliseconds(std::chrono::steady_clock::now() - start));
            ++steps;
        }
    }
    state.counters["longest_step_ms"] = longest;
    state.counters["steps"] = benchmark::Counter(double(steps), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_windowThreadHeldByTheReading)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
