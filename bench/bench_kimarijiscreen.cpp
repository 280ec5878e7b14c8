// SPDX-License-Identifier: GPL-3.0-or-later
// 練習 > 決まり字変化 as the learner waits for it, on the offscreen platform: the poem file read,
// the screen built over the client area, grown for it and laid out; then its close, the client
// area given back its size.

#include "drill/poems/poemfile.h"
#include "drill/randomsource.h"
#include "window/kimariji/kimarijichangescreen.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

constexpr int clientWidth = 577;
constexpr int clientHeight = 168;

// A constant fraction keeps the random draws the same in every iteration, so timings differ only
// by the work done.
class FixedRandom : public RandomSource
{
public:
    void seedFromClock() override {}
    double fraction() override { return 0.5; }
};

// No event loop runs here, so pending layout requests, for whichever widget, are delivered by
// hand.
void layOut()
{
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void BM_kimarijiScreenOpened(benchmark::State &state)
{
    FixedRandom random;
    QWidget window;
    auto *clientArea = new QWidget(&window);
    clientArea->setFixedSize(clientWidth, clientHeight);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(clientArea);
    // The window takes its size from the layout, so a change of the client area's fixed size
    // resizes the window too, within the timed layOut().
    layout->setSizeConstraint(QLayout::SetFixedSize);
    window.show();
    KimarijiChangeScreen screen(*clientArea, random);
    for (auto _ : state) {
        // Read inside the loop on purpose: the file reading counts towards the opening time.
        const PoemFileContents poems =
            readPoemFile(QStringLiteral(MIROKASA_SOURCE_DIR "/data/100all.dat"));
        screen.open(poems.poems);
        layOut();
        state.PauseTiming();
        screen.close();
        // Without a running loop, objects handed to deleteLater() would pile up from one iteration
        // to the next.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        layOut();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_kimarijiScreenOpened)->Unit(benchmark::kMillisecond);

void BM_kimarijiScreenClosed(benchmark::State &state)
{
    FixedRandom random;
    QWidget window;
    auto *clientArea = new QWidget(&window);
    clientArea->setFixedSize(clientWidth, clientHeight);
    window.show();
    KimarijiChangeScreen screen(*clientArea, random);
    // Read once, outside the loop, since only the closing is measured.
    const PoemFileContents poems =
        readPoemFile(QStringLiteral(MIROKASA_SOURCE_DIR "/data/100all.dat"));
    for (auto _ : state) {
        state.PauseTiming();
        screen.open(poems.poems);
        layOut();
        state.ResumeTiming();
        screen.close();
        // Timed here, unlike in the opening benchmark: deferred deletions are part of what closing
        // costs.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        layOut();
    }
}
BENCHMARK(BM_kimarijiScreenClosed)->Unit(benchmark::kMillisecond);

} // namespace
