// SPDX-License-Identifier: GPL-3.0-or-later
// One keystroke of romaji: the converter alone, and the real answer box on the offscreen
// platform taking the key event (conversion, validation, the line edit's own update), with and
// without painting the box at once, against a bare line edit taking the same keys. Each run reports
// the 50th and 99th percentile of single keystrokes, in microseconds; the goal is under 50 µs at
// p99.

#include "drill/kana/romajiconverter.h"
#include "window/panels/answerbox.h"

#include <QApplication>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

// A lower phrase typed in full, then the box is emptied as the drill empties it.
const QString answer = QStringLiteral("wagakoromodehatuyuninuretutu");

void reportPercentiles(benchmark::State &state, std::vector<double> &micros)
{
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) { return micros[static_cast<size_t>(q * (micros.size() - 1))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
}

void BM_converterKeystroke(benchmark::State &state)
{
    RomajiConverter converter;
    std::vector<double> micros;
    micros.reserve(1 << 22);
    qsizetype next = 0;
    for (auto _ : state) {
        const QChar key = answer[next];
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(converter.type(QStringView(&key, 1)));
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        if (++next == answer.size()) {
            next = 0;
            converter.reset();
        }
    }
    reportPercentiles(state, micros);
}
BENCHMARK(BM_converterKeystroke);

// `box` takes the keys of the answer one by one; with `paint`, each keystroke is painted at once.
void keystroke(benchmark::State &state, QLineEdit &box, bool paint)
{
    box.resize(570, 25);
    box.show();
    QCoreApplication::processEvents();
    std::vector<double> micros;
    micros.reserve(1 << 20);
    qsizetype next = 0;
    for (auto _ : state) {
        const QChar c = answer[next];
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (c.unicode() - u'a'), Qt::NoModifier,
                        QString(c));
        const auto start = std::chrono::steady_clock::now();
        QApplication::sendEvent(&box, &press);
        if (paint)
            box.repaint();
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        if (++next == answer.size()) {
            state.PauseTiming();
            next = 0;
            box.clear();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
    }
    reportPercentiles(state, micros);
}

// Argument 1 paints every keystroke at once.
void BM_answerBoxKeystroke(benchmark::State &state)
{
    AnswerBox box;
    box.setRomajiInput(true);
    keystroke(state, box, state.range(0) != 0);
}
BENCHMARK(BM_answerBoxKeystroke)->Arg(0)->Arg(1);

// The yardstick: a bare line edit taking the same keys as Latin letters.
void BM_plainLineEditKeystroke(benchmark::State &state)
{
    QLineEdit box;
    keystroke(state, box, state.range(0) != 0);
}
BENCHMARK(BM_plainLineEditKeystroke)->Arg(0)->Arg(1);

} // namespace
