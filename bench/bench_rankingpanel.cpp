// SPDX-License-Identifier: GPL-3.0-or-later
// 得意札・苦手札チェック the first time, on the offscreen platform: the ranking panel made, given
// the ranked lines of a hundred played poems and their text, shown over the client area and laid
// out; then the same with the panel painted. It is made when first asked for, never for the
// window's first frame, so this is what the learner waits for between the click and the ranking;
// `firstMs` is the very first opening in the program.

#include "base/facts.h"
#include "drill/poems/poemfile.h"
#include "drill/results/ranking.h"
#include "window/panels/rankingpanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int clientWidth = 577;
constexpr int clientHeight = 168;

QList<PoemRecord> hundredPoems()
{
    QList<PoemRecord> poems(poemCount);
    for (int i = 0; i < poemCount; ++i) {
        poems[i].id = RecordItem(i + 1);
        poems[i].kaminoku = QStringLiteral("あきのたの かりほのいほの とまをあらみ");
        poems[i].shimonoku = QStringLiteral("わがころもでは つゆにぬれつつ");
        poems[i].kimariji = QStringLiteral("あきの");
    }
    return poems;
}

void BM_rankingPanelFirstShown(benchmark::State &state)
{
    const bool paint = state.range(0) != 0;
    QList<double> scores(poemCount);
    for (int i = 0; i < poemCount; ++i)
        scores[i] = 100 + (i * 37) % 900;
    const RankedLines ranked = rankedLines(scores, hundredPoems());
    const QString text = rankingText(ranked.lines, ranked.unplayedCount);
    QWidget clientArea;
    clientArea.resize(clientWidth, clientHeight);
    clientArea.show();
    QImage frame(clientArea.size(), QImage::Format_ARGB32_Premultiplied);
    // The very first opening in the program, when nothing of a text view was made before.
    static double firstMs = -1;
    for (auto _ : state) {
        QElapsedTimer first;
        first.start();
        auto panel = std::make_unique<RankingPanel>(&clientArea);
        benchmark::DoNotOptimize(panel->holdLines(ranked.lines));
        panel->showRanking(text);
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (paint)
            panel->render(&frame);
        if (firstMs < 0)
            firstMs = double(first.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        panel.reset();
        state.ResumeTiming();
    }
    state.counters["lines"] = double(ranked.lines.size());
    state.counters["firstMs"] = firstMs;
}
BENCHMARK(BM_rankingPanelFirstShown)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
