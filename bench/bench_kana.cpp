// SPDX-License-Identifier: GPL-3.0-or-later
// Normalization cost against text length: it must grow linearly.

#include "drill/kana/chikan.h"

#include <benchmark/benchmark.h>

namespace {

// Modern kana with one classical pair every 200 characters: every rule scans the whole text,
// and none comes near its limit of 1000 replacements even at 100 000 characters.
QString textOfLength(int length)
{
    const QString plain = QStringLiteral("あきのたのかりおのいおのとまおあらみわがころもでわ");
    QString text;
    text.reserve(length);
    while (text.size() < length) {
        for (int i = 0; i < 8 && text.size() < length; ++i)
            text += plain;
        text += QStringLiteral("てふ");
    }
    text.truncate(length);
    return text;
}

void BM_kanashori(benchmark::State &state)
{
    const QString text = textOfLength(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(kanashori(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_kanashori)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN);

// A pattern that is everywhere: the limit of 1000 replacements stops it, whatever the length.
void BM_ChikanEverywhere(benchmark::State &state)
{
    const QString text(static_cast<int>(state.range(0)), u'ふ');
    for (auto _ : state)
        benchmark::DoNotOptimize(Chikan(text, QStringLiteral("ふ"), QStringLiteral("う")));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ChikanEverywhere)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN);

} // namespace
