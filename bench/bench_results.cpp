// SPDX-License-Identifier: GPL-3.0-or-later
// The results screen of a 札流し of 100 cards: its figures worked out and its labels' texts
// written, from the pass's answers to the texts the screen shows, less the widgets. And the order
// of such a pass drawn by weight, at the moment the learner starts it.

#include "base/facts.h"
#include "drill/passplan.h"
#include "drill/poemfile.h"
#include "drill/randomsource.h"
#include "drill/session.h"
#include "drill/sessionresults.h"
#include "drill/sessionsummary.h"

#include <benchmark/benchmark.h>

namespace {

// A pass of 100 cards with 間違えた札をもう一度: one card in five wrong once or twice before it
// is right, one in twelve passed, one in twenty an お手つき first, and the cards that went wrong
// asked again at the end.
Session hundredCardPass()
{
    Session s;
    s.kind = SessionKind::Pass;
    s.finished = true;
    s.setName = QStringLiteral("全札");
    s.planned = poemCount;
    QList<int> again;
    auto ask = [&s, &again](int poem, int i, bool comeBack) {
        const qint64 ticks = 80 + (i * 7919) % 900;
        bool missed = false;
        if (comeBack && i % 20 == 3) {
            s.answers.append(
                {poem, AnswerResult::Otetsuki, QString(), 10, 10, std::nullopt, 500, 600});
            missed = true;
        }
        if (comeBack && i % 5 == 4) {
            for (int w = 0; w < 1 + i % 2; ++w)
                s.answers.append({poem, AnswerResult::Wrong, QStringLiteral("まちがい"), ticks / 2,
                                  ticks / 4, std::nullopt, 500, 600});
            missed = true;
        }
        if (comeBack && i % 12 == 7) {
            s.answers.append(
                {poem, AnswerResult::Pass, QString(), ticks, std::nullopt, std::nullopt, 500, 500});
            again.append(poem);
            return;
        }
        s.answers.append({poem, AnswerResult::Correct, QStringLiteral("こたえ"), ticks, ticks / 3,
                          std::nullopt, 500, 400});
        if (missed)
            again.append(poem);
    };
    for (int i = 0; i < poemCount; ++i)
        ask((i * 37) % poemCount, i, true);
    for (int poem : QList<int>(again))
        ask(poem, poem, false);
    return s;
}

QList<PoemRecord> hundredPoems()
{
    QList<PoemRecord> poems(poemCount);
    for (int i = 0; i < poemCount; ++i) {
        PoemRecord &p = poems[i];
        p.id = RecordItem(i + 1);
        p.uta = QStringLiteral("秋の田の　かりほの庵の　苫をあらみ　わが衣手は　露にぬれつつ");
        p.kaminoku = QStringLiteral("あきのたの かりほのいほの とまをあらみ");
        p.shimonoku = QStringLiteral("わがころもではつゆにぬれつつ");
        p.kimariji = QStringLiteral("あきの");
    }
    return poems;
}

void BM_resultsOfAHundredCardPass(benchmark::State &state)
{
    const Session session = hundredCardPass();
    const QList<PoemRecord> poems = hundredPoems();
    for (auto _ : state) {
        const SessionSummary summary = summarizeSession(session);
        benchmark::DoNotOptimize(sessionResultTexts(session, summary, poems));
    }
    state.counters["answers"] = double(session.answers.size());
    state.counters["missed"] = double(summarizeSession(session).mistakes.size());
}
BENCHMARK(BM_resultsOfAHundredCardPass)->Unit(benchmark::kMicrosecond);

void BM_passOrderOfAHundredCards(benchmark::State &state)
{
    QList<double> weights(poemCount);
    for (int i = 0; i < poemCount; ++i)
        weights[i] = 100 + 37 * ((i * 7) % 11);
    const QList<bool> eligible(poemCount, true);
    ClockSeededRandom random;
    random.seedFromClock();
    for (auto _ : state)
        benchmark::DoNotOptimize(PassPlan::draw(eligible, weights, {0, true}, random));
}
BENCHMARK(BM_passOrderOfAHundredCards)->Unit(benchmark::kMicrosecond);

} // namespace
