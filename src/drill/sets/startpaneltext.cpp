// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/sets/startpaneltext.h"

#include "drill/kana/tomofuda.h"
#include "drill/sets/drillsets.h"

// Words the start panel's line on the chosen sets and decides whether its hint applies. Both work
// on the narrowed choice, so they speak of the same poems; the poems and the judged length come in
// with the context.
DrillSetChoice narrowedChoice(const DrillSetChoice &choice)
{
    DrillSetChoice narrowed = choice;
    narrowed.sets.removeAll(DrillSet::all());
    return narrowed;
}

QString drillSetLine(const DrillSetChoice &choice, const DrillSetContext &context)
{
    const DrillSetChoice narrowed = narrowedChoice(choice);
    const int count = poemsCounted(poemsInChoice(narrowed, context));
    // 苦手札 alone, for example, holds nothing until some poem has a weight other than the unplayed
    // one.
    if (count == 0)
        return QStringLiteral("出題範囲：%1（いまは札がないので全札%2枚）")
            .arg(narrowed.shortName())
            .arg(context.poems.size());
    return QStringLiteral("出題範囲：%1（%2枚）").arg(narrowed.shortName()).arg(count);
}

bool tomofudaHintApplies(const DrillSetChoice &choice, const DrillSetContext &context,
                         bool tomofudaJudging)
{
    if (tomofudaJudging)
        return false;
    const QList<bool> chosen = poemsInChoice(narrowedChoice(choice), context);
    for (Mode mode : {Mode::UpperPhrase, Mode::LowerPhrase}) {
        // Worked out over all the poems, not just the chosen ones, so a chosen poem counts even
        // when its look-alike is outside the choice.
        const QList<bool> confusable =
            confusablePoems(answersOf(context.poems, mode), context.judgedLength);
        for (qsizetype i = 0; i < chosen.size() && i < confusable.size(); ++i) {
            if (chosen[i] && confusable[i])
                return true;
        }
    }
    return false;
}

QString tomofudaHintText()
{
    return QStringLiteral("この出題範囲には、いまの文字判定では見分けられない友札があります。"
                          "友札判定をオンにしますか？");
}
