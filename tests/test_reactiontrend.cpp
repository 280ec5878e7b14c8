// SPDX-License-Identifier: GPL-3.0-or-later
// 成績's reaction by kimariji length month by month: typed answers by the poem's kimariji and
// 一人取り's takes by the kimariji in force, side by side, with what is not timed left out.

#include "stats/reactiontrend.h"

#include <gtest/gtest.h>

namespace {

AnswerFact typed(int poem, QDate day, std::optional<qint64> reactionTicks,
                 AnswerResult result = AnswerResult::Correct, Mode mode = Mode::UpperPhrase)
{
    AnswerFact fact;
    fact.poem = qint16(poem);
    fact.day = day.toJulianDay();
    fact.reactionTicks = reactionTicks;
    fact.result = result;
    fact.mode = mode;
    return fact;
}

FieldTakeRow taken(QDate day, int length, qint64 reaction, bool early = false, bool byEar = true)
{
    FieldTakeRow row;
    row.started = QDateTime(day, QTime(20, 0));
    row.take.kimarijiLength = length;
    row.take.fullLength = 3;
    row.take.reaction = reaction;
    row.take.early = early;
    row.take.byEar = byEar;
    return row;
}

TEST(ReactionTrendTest, MonthByMonthTypedAndTakenSideBySide)
{
    const QList<int> lengths{1, 2, 2, 3};
    const QDate jan(2026, 12, 5), jan2(2026, 12, 28), feb(2027, 1, 2);
    const QList<AnswerFact> answers{
        typed(0, jan, 30),
        typed(0, jan2, 50),
        typed(1, jan, 60),
        typed(2, feb, 80),
        // Not counted: no reaction, wrong, the lower phrase.
        typed(3, jan, std::nullopt),
        typed(3, jan, 10, AnswerResult::Wrong),
        typed(3, jan, 10, AnswerResult::Correct, Mode::LowerPhrase),
    };
    const QList<FieldTakeRow> takes{taken(feb, 1, 420), taken(feb, 1, 380), taken(feb, 2, 700),
                                    // Not counted: 決まる前, and timed by a silent voice's pace.
                                    taken(feb, 2, 0, true), taken(feb, 2, 100, false, false)};
    const QList<ReactionMonth> trend = reactionByLengthOverTime(answers, takes, lengths);
    ASSERT_EQ(trend.size(), 2);
    EXPECT_EQ(trend[0].month, QDate(2026, 12, 1));
    EXPECT_EQ(trend[0].typed, (QMap<int, double>{{1, 400}, {2, 600}}));
    EXPECT_EQ(trend[0].typedCount, (QMap<int, int>{{1, 2}, {2, 1}}));
    EXPECT_TRUE(trend[0].taken.isEmpty());
    EXPECT_EQ(trend[1].month, QDate(2027, 1, 1));
    EXPECT_EQ(trend[1].typed, (QMap<int, double>{{2, 800}}));
    EXPECT_EQ(trend[1].taken, (QMap<int, double>{{1, 400}, {2, 700}}));
    EXPECT_EQ(trend[1].takenCount, (QMap<int, int>{{1, 2}, {2, 1}}));
}

} // namespace
