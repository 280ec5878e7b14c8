// SPDX-License-Identifier: GPL-3.0-or-later
// The results screen of a 札流し of 100 cards as the learner waits for it, on the offscreen
// platform: from the pass's answers to the panel built and laid out in the client area, every
// figure a label and every missed card drawn as the card; then the same with the panel painted,
// and the panel shown again with the next pass's results.

#include "hundredcardpass.h"

#include "drill/results/sessionresults.h"
#include "drill/results/sessionsummary.h"
#include "window/results/resultspanel.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int clientWidth = 577;
constexpr int clientHeight = 168;

SessionResultTexts textsOf(const Session &session, const QList<PoemRecord> &poems)
{
    return sessionResultTexts(session, summarizeSession(session), poems);
}

// Lays out what the panel asked for, as the event loop would before the next frame.
void layOut()
{
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void BM_resultsPanelOfAHundredCardPass(benchmark::State &state)
{
    const bool paint = state.range(0) != 0;
    const Session session = hundredCardPass();
    const QList<PoemRecord> poems = hundredPoems();
    QWidget window;
    window.resize(clientWidth, clientHeight);
    window.show();
    QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto panel = std::make_unique<ResultsPanel>(&window);
        panel->setGeometry(window.rect());
        panel->showSession(textsOf(session, poems));
        layOut();
        if (paint)
            panel->render(&frame);
        benchmark::DoNotOptimize(panel->sizeHint());
        state.PauseTiming();
        panel.reset();
        state.ResumeTiming();
    }
    const SessionResultTexts texts = textsOf(session, poems);
    state.counters["answers"] = double(session.answers.size());
    state.counters["missed"] = double(texts.missed.size());
}
BENCHMARK(BM_resultsPanelOfAHundredCardPass)
    ->ArgName("painted")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

void BM_resultsPanelShownAgain(benchmark::State &state)
{
    const Session session = hundredCardPass();
    const QList<PoemRecord> poems = hundredPoems();
    QWidget window;
    window.resize(clientWidth, clientHeight);
    ResultsPanel panel(&window);
    panel.setGeometry(window.rect());
    window.show();
    for (auto _ : state) {
        panel.showSession(textsOf(session, poems));
        layOut();
        // The page replaced goes when the loop next turns.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_resultsPanelShownAgain)->Unit(benchmark::kMillisecond);

} // namespace
