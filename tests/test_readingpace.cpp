// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/engine/readingpace.h"

#include "drill/poems/poemfile.h"

#include "qstringprinter.h"

#include <gtest/gtest.h>

namespace {

// Real upper phrases with kimariji of one to six kana; the six-sound one is decided after a space.
struct Poem
{
    QString kaminoku;
    QString kimariji;
};
const Poem poems[] = {
    {u"むらさめの つゆもまだひぬ まきのはに"_qs, u"む"_qs},
    {u"あしびきの やまどりのをの しだりをの"_qs, u"あし"_qs},
    {u"あきのたの かりほのいほの とまをあらみ"_qs, u"あきの"_qs},
    {u"なにはがた みじかきあしの ふしのまも"_qs, u"なにはが"_qs},
    {u"よのなかよ みちこそなけれ おもひいる"_qs, u"よのなかよ"_qs},
    {u"わたのはら こぎいでてみれば ひさかたの"_qs, u"わたのはらこ"_qs},
};

// The question-length settings by their stored numbers.
enum Length
{
    Full = 0,
    FiveCharacters = 1,
    KimarijiPlusOne = 2,
    Kimariji = 3,
};

QString questionFor(const Poem &p, Length length)
{
    switch (length) {
    case Full:
        return p.kaminoku;
    case FiveCharacters:
        return fiveCharacterQuestion(p.kaminoku, p.kimariji);
    case KimarijiPlusOne:
        return kimarijiPlusOneQuestion(p.kaminoku, p.kimariji);
    case Kimariji:
        return p.kimariji;
    }
    return {};
}

TEST(RevealSchedule, TheDecidingKanaIsTheKimarijisLastOneSpacesNotCounted)
{
    struct Case
    {
        Length length;
        int kimarijiLength;
        int decidingIndex;
    };
    const Case cases[] = {
        {Full, 1, 0},
        {Full, 2, 1},
        {Full, 3, 2},
        {Full, 4, 3},
        {Full, 5, 4},
        // わたのはら こ: the space before こ is read as a pause.
        {Full, 6, 6},
        {FiveCharacters, 1, 0},
        {FiveCharacters, 2, 1},
        {FiveCharacters, 3, 2},
        {FiveCharacters, 4, 3},
        {FiveCharacters, 5, 4},
        // 「わたのはら 」 never reaches こ: decided when its last kana shows.
        {FiveCharacters, 6, 4},
        {KimarijiPlusOne, 1, 0},
        {KimarijiPlusOne, 2, 1},
        {KimarijiPlusOne, 3, 2},
        {KimarijiPlusOne, 4, 3},
        {KimarijiPlusOne, 5, 4},
        {KimarijiPlusOne, 6, 6},
        {Kimariji, 1, 0},
        {Kimariji, 2, 1},
        {Kimariji, 3, 2},
        {Kimariji, 4, 3},
        {Kimariji, 5, 4},
        {Kimariji, 6, 5},
    };
    for (const Case &c : cases) {
        const Poem &poem = poems[c.kimarijiLength - 1];
        const QString question = questionFor(poem, c.length);
        SCOPED_TRACE(question.toStdString());
        const RevealSchedule s = revealSchedule(question, poem.kimariji.size(), 29);
        EXPECT_EQ(s.decidingIndex, c.decidingIndex);
        EXPECT_EQ(s.decidingTick(), 29 * c.decidingIndex);
        // The deciding kana is the last thing shown at its tick, and not shown a tick before.
        EXPECT_EQ(s.shownLength(s.decidingTick()), c.decidingIndex + 1);
        EXPECT_EQ(s.shownLength(s.decidingTick() - 1), c.decidingIndex);
        EXPECT_EQ(s.shownText(s.endTick()), question);
    }
}

TEST(RevealSchedule, OneCharacterPerPaceWithASpaceAsAPause)
{
    const RevealSchedule s = revealSchedule(u"わたのはら こぎ"_qs, 6, 20);
    struct Case
    {
        qint64 tick;
        QString shown;
    };
    const Case cases[] = {
        {-1, QString()},
        {0, u"わ"_qs},
        {19, u"わ"_qs},
        {20, u"わた"_qs},
        {99, u"わたのはら"_qs},
        {100, u"わたのはら "_qs},
        {119, u"わたのはら "_qs},
        {120, u"わたのはら こ"_qs},
        {140, u"わたのはら こぎ"_qs},
        {100000, u"わたのはら こぎ"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tick);
        EXPECT_EQ(s.shownText(c.tick), c.shown);
    }
    EXPECT_EQ(s.decidingTick(), 120);
    EXPECT_EQ(s.endTick(), 140);
}

TEST(RevealSchedule, EmptyOrShortQuestionsAndOddPacesStayInBounds)
{
    const RevealSchedule empty = revealSchedule(QString(), 3, 29);
    EXPECT_EQ(empty.decidingIndex, -1);
    EXPECT_EQ(empty.decidingTick(), 0);
    EXPECT_EQ(empty.shownLength(1000), 0);
    // A pace of zero would divide by zero: it is read as one tick a kana.
    const RevealSchedule fast = revealSchedule(u"あい う"_qs, 0, 0);
    EXPECT_EQ(fast.ticksPerKana, 1);
    EXPECT_EQ(fast.decidingIndex, 0);
    EXPECT_EQ(fast.shownText(2), u"あい "_qs);
    // Only spaces: nothing to decide on.
    EXPECT_EQ(revealSchedule(u"  "_qs, 1, 10).decidingIndex, -1);
}

TEST(ReadingPace, TheDefaultIsAboutThreeAndAHalfKanaASecondAndOutOfRangeFallsBackToIt)
{
    const ReadingPace &standard = readingPace(defaultReadingPaceIndex);
    EXPECT_NEAR(100.0 / standard.ticksPerKana, 3.5, 0.1);
    for (int i = 1; i < readingPaceCount; ++i)
        EXPECT_LT(readingPace(i).ticksPerKana, readingPace(i - 1).ticksPerKana); // slowest first
    EXPECT_EQ(&readingPace(-1), &standard);
    EXPECT_EQ(&readingPace(readingPaceCount), &standard);
}

} // namespace
