// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/results/runreview.h"
#include "drill/results/sessionsummary.h"

#include "drill/median.h"
#include "drill/poems/poemfile.h"
#include "drill/tickseconds.h"

#include "poemfixture.h"
#include "qstringprinter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The poems of the review's mistakes, by index.
QList<int> mistakenPoems(const RunSummary &summary)
{
    QList<int> poems;
    for (const MistakenPoem &m : summary.mistakes)
        poems.append(m.poem);
    // Sorting drops the review's own order, so a comparison with this list shows which poems are
    // there but not their ranking; to test the ranking, index summary.mistakes instead.
    std::sort(poems.begin(), poems.end());
    return poems;
}

// The first-key and reaction times default to none, and an answer without one is left out of that
// median instead of counting as zero.
AnswerEvent correct(int poem, qint64 ticks, std::optional<qint64> firstKey = std::nullopt,
                    std::optional<qint64> reaction = std::nullopt)
{
    return {poem, AnswerResult::Correct, u"こたえ"_qs, ticks, firstKey, reaction, 500, 400};
}

AnswerEvent other(int poem, AnswerResult result, qint64 ticks = 0)
{
    return {poem, result, QString(), ticks, std::nullopt, std::nullopt, 500, 600};
}

// The input need not be sorted: 300, 100, 200 gives 200. An even count takes the mean of the
// middle two, so 40, 10, 30, 20 gives (20 + 30) / 2 = 25, and 1, 2 keeps its half as 1.5. No
// values give no median, not zero.
TEST(Median, OddEvenAndNone)
{
    struct Case
    {
        QList<qint64> values;
        std::optional<double> median;
    };
    const Case cases[] = {
        {{}, std::nullopt}, {{7}, 7}, {{300, 100, 200}, 200}, {{40, 10, 30, 20}, 25}, {{1, 2}, 1.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.values.size());
        EXPECT_EQ(median(c.values), c.median);
    }
}

// A tick is a hundredth of a second, so 180 ticks read 1.80 and 7 is padded to 0.07. A median can
// fall on half a tick, and 42.5 rounds up to 0.43.
TEST(TickSeconds, HundredthsExactlyAndMediansRounded)
{
    EXPECT_EQ(tickSeconds(qint64(180)), u"1.80"_qs);
    EXPECT_EQ(tickSeconds(qint64(90)), u"0.90"_qs);
    EXPECT_EQ(tickSeconds(qint64(7)), u"0.07"_qs);
    EXPECT_EQ(tickSeconds(qint64(12345)), u"123.45"_qs);
    EXPECT_EQ(tickSeconds(qint64(0)), u"0.00"_qs);
    EXPECT_EQ(tickSeconds(42.5), u"0.43"_qs);
}

class RunReviewTest : public ::testing::Test
{
protected:
    // A recorded run: poem 3 wrong twice then right, poem 5 passed, 12 correct answers in all
    // with two of them tied, and one お手つき on poem 7.
    void SetUp() override
    {
        // Poem 3's misses must come before its correct answer; the other way round, the answer
        // would count as right at the first try.
        review.answered(other(3, AnswerResult::Wrong, 50));
        review.answered(other(3, AnswerResult::Wrong, 80));
        review.answered(correct(3, 400, 90, 30));
        review.answered(other(5, AnswerResult::Pass, 700));
        review.answered(other(7, AnswerResult::Otetsuki, 20));
        for (int i = 0; i < 11; ++i)
            review.answered(correct(10 + i, 100 + 10 * i, 50 + i)); // 100 … 200
        review.answered(correct(30, 400, std::nullopt));            // ties with poem 3's 400
    }

    RunReview review;
};

// The showings asked are poems 3, 5, 7 and 30 and the eleven from 10 to 20. Poem 3 is not in
// correct, but its time still enters the medians, which makes thirteen times for twelve first-try
// answers. Of the twelve first keys 55 and 56 are in the middle, hence 55.5.
TEST_F(RunReviewTest, CountsAndMedians)
{
    const RunSummary s = review.summary();
    // Poem 3 is asked once and right only after its misses; poem 7's showing has its お手つき.
    EXPECT_EQ(s.asked, 15);
    EXPECT_EQ(s.correct, 12);
    EXPECT_EQ(s.retriedRight, 1);
    EXPECT_EQ(s.wrong, 2);
    EXPECT_EQ(s.passes, 1);
    EXPECT_EQ(s.otetsuki, 1);
    // Correct times sorted: 100 … 200, 400, 400; the seventh of thirteen is 160.
    EXPECT_EQ(s.medianTicks, 160.0);
    // First keys 50 … 60 and 90 (the tie's answer had none): the median of twelve.
    EXPECT_EQ(s.medianFirstKeyTicks, 55.5);
    EXPECT_EQ(s.medianReactionTicks, 30.0);
}

TEST_F(RunReviewTest, TheTenSlowestCorrectAnswersSlowestFirstEarlierOnATie)
{
    const RunSummary s = review.summary();
    // A wrong size must stop the test here, as the lines below index up to 9.
    ASSERT_EQ(s.slowest.size(), reviewSlowestCount);
    EXPECT_EQ(s.slowest[0].poem, 3);
    EXPECT_EQ(s.slowest[0].ticks, 400);
    EXPECT_EQ(s.slowest[1].poem, 30);
    EXPECT_EQ(s.slowest[2].poem, 20); // 200
    EXPECT_EQ(s.slowest[9].poem, 13); // 130; 100, 110 and 120 are left out
    EXPECT_EQ(s.slowest[9].ticks, 130);
}

TEST_F(RunReviewTest, PoemsThatWentWrongMostOftenFirst)
{
    // Added last, yet it must be listed before poems 5 and 7: at one mistake each the index
    // decides, not the order of the answers.
    review.answered(other(1, AnswerResult::Pass));
    const RunSummary s = review.summary();
    ASSERT_EQ(s.mistakes.size(), 4);
    EXPECT_EQ(s.mistakes[0].poem, 3);
    EXPECT_EQ(s.mistakes[0].wrong, 2);
    EXPECT_EQ(s.mistakes[0].passes, 0);
    // One each: by index.
    EXPECT_EQ(s.mistakes[1].poem, 1);
    EXPECT_EQ(s.mistakes[2].poem, 5);
    EXPECT_EQ(s.mistakes[2].passes, 1);
    EXPECT_EQ(s.mistakes[3].poem, 7);
    EXPECT_EQ(s.mistakes[3].otetsuki, 1);
    EXPECT_EQ(mistakenPoems(s), (QList<int>{1, 3, 5, 7}));
}

TEST(RunReview, AWrongTextEnteredAgainIsCountedNowhere)
{
    AnswerEvent repeat = other(3, AnswerResult::Wrong, 90);
    repeat.repeat = true;
    const QList<AnswerEvent> run{other(3, AnswerResult::Wrong, 50), repeat, repeat,
                                 correct(3, 400)};
    RunReview review;
    for (const AnswerEvent &e : run)
        review.answered(e);
    const RunSummary s = review.summary();
    EXPECT_EQ(s.asked, 1);
    EXPECT_EQ(s.wrong, 1);
    // Right after a miss: a correct answer, but not at the first try.
    EXPECT_EQ(s.correct, 0);
    EXPECT_EQ(s.retriedRight, 1);
    ASSERT_EQ(s.mistakes.size(), 1);
    EXPECT_EQ(s.mistakes[0].wrong, 1);
    // The session's results count it once too, and the card was still missed at the first try.
    const SessionSummary results = summarizeSession(run);
    EXPECT_EQ(results.asked, 1);
    EXPECT_EQ(results.wrong, 1);
    EXPECT_EQ(results.right, 0);
    // The time to the card's last answer, not the sum of 50, 90, 90 and 400.
    EXPECT_EQ(results.totalTicks, 400);
}

TEST(RunReview, AnEmptyRunHasNoFigures)
{
    const RunSummary s = RunReview().summary();
    EXPECT_EQ(s.correct, 0);
    EXPECT_FALSE(s.medianTicks.has_value());
    EXPECT_FALSE(s.medianFirstKeyTicks.has_value());
    EXPECT_TRUE(s.slowest.isEmpty());
    EXPECT_TRUE(mistakenPoems(s).isEmpty());
}

// The medians take both correct answers, retried or not: 180 and 42 give 111 ticks, shown as 1.11,
// and first keys 90 and 12 give 51. The printed card number is the poem's index plus one, so index
// 4 appears as 5番.
TEST(ReviewText, ShowsTheFiguresWithPoemNumbersAndKimariji)
{
    RunReview review;
    review.answered(other(1, AnswerResult::Wrong));
    review.answered(correct(1, 180, 90));
    review.answered(other(4, AnswerResult::Pass));
    review.answered(correct(0, 42, 12, 5));
    QList<PoemRecord> poems = syntheticPoems();
    poems[0].kimariji = u"あきの"_qs;
    poems[1].kimariji = u"はるす"_qs;
    poems[4].kimariji = u"おく"_qs;
    EXPECT_EQ(reviewText(review.summary(), poems),
              u"出題 3問　正解 1（やり直しで正解 1）　不正解 1　パス 1　お手つき 0\n"
              "解答時間の中央値 1.11秒\n"
              "最初のキーまでの中央値 0.51秒\n"
              "反応時間の中央値 0.05秒\n"
              "\n遅かった正解\n"
              "　1.80秒　2番 はるす\n"
              "　0.42秒　1番 あきの\n"
              "\n間違えた札\n"
              "　2番 はるす　不正解 1\n"
              "　5番 おく　パス 1\n"_qs);
    // Without answers the first two medians show a dash, while the reaction line and the bracket
    // for retried answers disappear. No poem is looked up, so an empty poem list will do.
    EXPECT_EQ(reviewText(RunReview().summary(), {}),
              u"出題 0問　正解 0　不正解 0　パス 0　お手つき 0\n"
              "解答時間の中央値 ―\n"
              "最初のキーまでの中央値 ―\n"
              "\n遅かった正解\n　なし\n"
              "\n間違えた札\n　なし\n"_qs);
}

} // namespace
