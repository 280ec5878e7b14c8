// SPDX-License-Identifier: GPL-3.0-or-later
// The order of a 札流し: drawn by weight as the drill draws, every card once, and the cards that
// went wrong brought back at the end until each is answered right at once.

#include "base/facts.h"
#include "drill/session/passplan.h"

#include "drillfakes.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

QList<double> weightsOf(std::initializer_list<double> first)
{
    QList<double> weights(first);
    weights.resize(poemCount, 0.0);
    return weights;
}

// The first card a pass draws when the draw's r = ⌊total × u⌋ is `r`.
int firstCard(const QList<bool> &eligible, const QList<double> &weights, double r, double total)
{
    ScriptedRandom random;
    random.fractions = {ScriptedRandom::forDraw(r, total)};
    return PassPlan::draw(eligible, weights, {1, false}, random).current();
}

TEST(PassPlan, EachCardIsDrawnAsTheDrillDrawsItsQuestions)
{
    const QList<bool> all(poemCount, true);
    // Weights 3, 0, 5 and 0 for the rest: r = 0 to 3 give poem 0, r = 4 to 7 give poem 2.
    const QList<double> weights = weightsOf({3, 0, 5});
    for (int r = 0; r < 8; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(firstCard(all, weights, r, 8), r < 4 ? 0 : 2);
    }
    // Every weight 0: poem 0; and outside the set nothing is drawn, its weight counting for
    // nothing: r = 0 gives the set's first poem.
    EXPECT_EQ(firstCard(all, QList<double>(poemCount, 0.0), 0, 1), 0);
    QList<bool> some(poemCount, false);
    some[4] = some[6] = true;
    const QList<double> heavy = weightsOf({1000, 1000, 1000, 1000, 2, 1000, 3});
    EXPECT_EQ(firstCard(some, heavy, 0, 5), 4);
    EXPECT_EQ(firstCard(some, heavy, 2, 5), 4);
    EXPECT_EQ(firstCard(some, heavy, 3, 5), 6);
    EXPECT_EQ(firstCard(some, heavy, 4, 5), 6);
}

TEST(PassPlan, ACardDrawnIsTakenOutOfTheDrawsThatFollow)
{
    QList<bool> eligible(poemCount, false);
    for (int poem : {0, 1, 2, 3, 4})
        eligible[poem] = true;
    eligible[5] = false;
    const QList<double> weights = weightsOf({3, 0, 5, 2, 0, 1000});
    ScriptedRandom random;
    // r = 4 of 10: poem 2. Then of 3 + 0 + 2 = 5, r = 0: the first left, poem 0. Then of 2,
    // r = 1: poem 3. Then nothing weighs: the first left, in the file's order.
    random.fractions = {ScriptedRandom::forDraw(4, 10), ScriptedRandom::forDraw(0, 5),
                        ScriptedRandom::forDraw(1, 2), 0.0, 0.0};
    const PassPlan plan = PassPlan::draw(eligible, weights, {0, false}, random);
    EXPECT_EQ(plan.order(), QList<int>({2, 0, 3, 1, 4}));
    EXPECT_TRUE(random.fractions.isEmpty());
}

TEST(PassPlan, ACountOfCardsOrEveryCardOfTheSetOnce)
{
    QList<bool> eligible(poemCount, true);
    for (int i = 0; i < poemCount; i += 3)
        eligible[i] = false; // 66 left
    QList<double> weights(poemCount);
    for (int i = 0; i < poemCount; ++i)
        weights[i] = 100 + 37 * ((i * 7) % 11);

    struct Case
    {
        int count;
        int expected;
    };
    for (const Case c : {Case{10, 10}, Case{20, 20}, Case{50, 50}, Case{0, 66}, Case{80, 66}}) {
        SCOPED_TRACE(c.count);
        ClockSeededRandom random;
        random.seedFromClock();
        const PassPlan plan = PassPlan::draw(eligible, weights, {c.count, false}, random);
        ASSERT_EQ(plan.total(), c.expected);
        EXPECT_EQ(plan.planned(), c.expected);
        const QSet<int> cards(plan.order().begin(), plan.order().end());
        EXPECT_EQ(cards.size(), c.expected) << "a card came twice";
        for (int poem : cards)
            EXPECT_TRUE(eligible.value(poem)) << poem;
    }
    ClockSeededRandom random;
    EXPECT_TRUE(PassPlan::draw(QList<bool>(poemCount, false), weights, {}, random).finished());
}

TEST(PassPlan, CardsGoOnAfterACorrectAnswerOrAPassAndWrongOnesComeBackWhenAsked)
{
    struct Step
    {
        AnswerResult result;
        int currentAfter; // -1: the pass has ended
        const char *progressAfter;
    };
    using R = AnswerResult;
    // Cards 4, 7, 9. Card 7 right after a wrong answer, card 9 passed: both come back. Card 7
    // then right at once stays away; card 9 after an お手つき comes back once more.
    const QList<Step> again = {
        {R::Correct, 7, "2 / 3"}, {R::Wrong, 7, "2 / 3"},    {R::Correct, 9, "3 / 4"},
        {R::Pass, 7, "4 / 5"},    {R::Correct, 9, "5 / 5"},  {R::Otetsuki, 9, "5 / 5"},
        {R::Correct, 9, "6 / 6"}, {R::Correct, -1, "6 / 6"}, {R::Correct, -1, "6 / 6"},
    };
    const QList<Step> once = {
        {R::Correct, 7, "2 / 3"}, {R::Wrong, 7, "2 / 3"},    {R::Correct, 9, "3 / 3"},
        {R::Pass, -1, "3 / 3"},   {R::Correct, -1, "3 / 3"},
    };
    for (const bool repeat : {true, false}) {
        SCOPED_TRACE(repeat);
        PassPlan plan({4, 7, 9}, repeat);
        EXPECT_EQ(plan.current(), 4);
        EXPECT_EQ(plan.progressText(), "1 / 3");
        int n = 0;
        for (const Step &step : repeat ? again : once) {
            SCOPED_TRACE(n++);
            plan.answered(step.result);
            EXPECT_EQ(plan.current(), step.currentAfter);
            EXPECT_EQ(plan.progressText(), QString::fromUtf8(step.progressAfter));
            EXPECT_EQ(plan.finished(), step.currentAfter < 0);
        }
        EXPECT_EQ(plan.planned(), 3);
        EXPECT_EQ(plan.done(), plan.total());
    }
}

} // namespace
