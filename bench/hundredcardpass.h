// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A 札流し of 100 cards as the results screen meets it, for the benchmarks of its figures, its
// texts and its panel.

#include "base/facts.h"
#include "drill/poems/poemfile.h"
#include "drill/session/session.h"

#include <QList>

// A pass of 100 cards with 間違えた札をもう一度: one card in five wrong once or twice before it
// is right, one in twelve passed, one in twenty an お手つき first, and the cards that went wrong
// asked again at the end.
inline Session hundredCardPass()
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

inline QList<PoemRecord> hundredPoems()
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
