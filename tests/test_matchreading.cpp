// SPDX-License-Identifier: GPL-3.0-or-later
// 読み上げ表示 in a match's order, over the committed poem file: the hundred read once each in
// the order of the seed, each decided by its kimariji of the moment; the answer's time runs from
// that deciding kana and a key before it is お手つき; after the hundredth a new match.

#include "drill/engine/drillengine.h"
#include "drill/match/currentkimariji.h"
#include "drill/match/matchdeal.h"
#include "drill/match/matchreading.h"

#include "drillfakes.h"
#include "qstringprinter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString poemFilePath = QStringLiteral(MIROKASA_SOURCE_DIR "/data/100all.dat");
constexpr int ticksPerKana = 10;

QList<PoemRecord> committedPoems()
{
    PoemFileContents read = readPoemFile(poemFilePath);
    EXPECT_FALSE(read.error.has_value());
    return read.poems;
}

int storedLength(const PoemRecord &poem)
{
    return int(poem.kimariji.size() - poem.kimariji.count(u' '));
}

TEST(MatchReading, ReadsEachCardOnceInTheSeedsOrderWithItsKimarijiOfTheMoment)
{
    const QList<PoemRecord> poems = committedPoems();
    ScriptedRandom random;
    random.fractions = {0.5, 0.25};
    MatchReading reading(poems);
    const MatchDeal deal = dealMatch(500000000, poemCount);
    const CurrentKimariji rule(poems);
    QList<bool> read(poemCount, false);
    for (int i = 0; i < poemCount; ++i) {
        const MatchReading::Read next = reading.next(random);
        ASSERT_EQ(next.card, deal.order[i]) << i;
        EXPECT_EQ(next.kimarijiLength, rule.lengths(read)[next.card]) << i;
        // The first is decided by its stored kimariji, the hundredth before any sound.
        if (i == 0) {
            EXPECT_EQ(next.kimarijiLength, storedLength(poems[next.card]));
        }
        if (i == poemCount - 1) {
            EXPECT_EQ(next.kimarijiLength, 0);
        }
        read[next.card] = true;
    }
    EXPECT_EQ(reading.seed(), 500000000u);
    EXPECT_EQ(reading.readCount(), poemCount);
    // The next read begins a new match.
    const MatchReading::Read first = reading.next(random);
    EXPECT_EQ(reading.seed(), 250000000u);
    EXPECT_EQ(reading.readCount(), 1);
    EXPECT_EQ(first.card, dealMatch(250000000, poemCount).order[0]);
    EXPECT_EQ(first.kimarijiLength, storedLength(poems[first.card]));
}

class MatchOrderReadingTest : public ::testing::Test, protected FakeSurroundings
{
protected:
    // A paced upper-phrase drill in a match's order from seed 500000000, passed through its first
    // `reads` cards: the card after them is read now.
    std::unique_ptr<DrillEngine> readTo(int reads)
    {
        random.fractions = {0.5};
        auto drill = std::make_unique<DrillEngine>(surroundings());
        drill->setReadingPace(true);
        drill->setTicksPerKana(ticksPerKana);
        drill->setMatchOrder(true);
        drill->startUp(QList<double>(poemCount, 500));
        EXPECT_FALSE(drill->startMode(Mode::UpperPhrase, poemFilePath).has_value());
        for (int i = 0; i < reads; ++i)
            answerThrough(*drill, QString());
        journal.lines.clear();
        return drill;
    }
    static void run(DrillEngine &drill, qint64 n)
    {
        for (qint64 i = 0; i < n; ++i)
            drill.tick();
    }

    const QList<PoemRecord> poems = committedPoems();
    const MatchDeal deal = dealMatch(500000000, poemCount);
};

TEST_F(MatchOrderReadingTest, TheAnswerIsTimedFromTheDecidingKanaOfTheMomentAndAKeyBeforeIsOtetsuki)
{
    // The first read of the match whose kimariji has shortened by the time it is read.
    const CurrentKimariji rule(poems);
    QList<bool> read(poemCount, false);
    int reads = -1;
    int current = 0;
    for (int i = 0; i < poemCount && reads < 0; ++i) {
        const int card = deal.order[i];
        current = rule.lengths(read)[card];
        if (current > 0 && current < storedLength(poems[card]))
            reads = i;
        read[card] = true;
    }
    ASSERT_GE(reads, 1);
    const int card = deal.order[reads];
    SCOPED_TRACE(poems[card].kimariji.toStdString());

    // The question shows up to the deciding kana of the moment, and that kana decides it.
    std::unique_ptr<DrillEngine> early = readTo(reads);
    ASSERT_EQ(early->current(), card);
    ASSERT_TRUE(early->reading());
    const RevealSchedule expected =
        revealSchedule(early->questionText()[card], current, ticksPerKana);
    EXPECT_EQ(early->reading()->decidingIndex, expected.decidingIndex);
    EXPECT_LT(expected.decidingTick() + 7,
              revealSchedule(early->questionText()[card], storedLength(poems[card]), ticksPerKana)
                  .decidingTick());
    run(*early, expected.decidingTick() - 1);
    EXPECT_TRUE(early->revealing());
    EXPECT_FALSE(early->firstKeystroke());
    EXPECT_EQ(journal.lines.value(0), "result お手つき！");

    // Seven ticks after the deciding kana of the moment, well before the stored kimariji's last
    // kana: a reaction of seven ticks, and the answer's time runs from there too.
    std::unique_ptr<DrillEngine> late = readTo(reads);
    ASSERT_EQ(late->current(), card);
    run(*late, expected.decidingTick() + 7);
    EXPECT_FALSE(late->revealing());
    EXPECT_TRUE(late->firstKeystroke());
    EXPECT_EQ(late->firstKeyTicks(), 7);
    EXPECT_EQ(late->ticks(), 7);

    // After its answer the result line says how far the match is and what decided the card
    // now; the caption counts the match too.
    const QString decided =
        early->questionText()[card].left(expected.decidingIndex + 1).remove(u' ');
    ASSERT_NE(decided, poems[card].kimariji);
    journal.lines.clear();
    answerThrough(*late, QString());
    const QString note =
        QStringLiteral("（試合 %1 / 100：今の決まり字 %2）").arg(reads + 1).arg(decided);
    const QStringList passLines = journal.lines.filter(u"result パス！"_qs);
    ASSERT_EQ(passLines.size(), 1);
    EXPECT_TRUE(passLines[0].endsWith(note)) << passLines[0].toStdString();
    EXPECT_TRUE(journal.lines.filter(u"caption"_qs)
                    .last()
                    .endsWith(QStringLiteral(" 試合 %1 / 100").arg(reads + 2)));
}

TEST_F(MatchOrderReadingTest, AfterAnAnswerTheLineListsTheCardsReadBeforeByTheirKimarijiThen)
{
    // What decided each of the first cards when it was read.
    const CurrentKimariji rule(poems);
    QList<bool> read(poemCount, false);
    std::unique_ptr<DrillEngine> drill = readTo(0);
    QStringList decided;
    for (int i = 0; i < 13; ++i) {
        const int card = deal.order[i];
        const QString question = drill->questionText()[card];
        decided.append(
            question
                .left(
                    revealSchedule(question, rule.lengths(read)[card], ticksPerKana).decidingIndex +
                    1)
                .remove(u' '));
        read[card] = true;
    }
    struct Case
    {
        int reads;
        QString line; // what the line says of the cards read before
    };
    const Case cases[] = {
        {0, QString()},
        {1, u"（読んだ札："_qs + decided[0] + u"）"_qs},
        {10, u"（読んだ札："_qs + decided.mid(0, 10).join(u'・') + u"）"_qs},
        {12, u"（読んだ札：ほか 2 枚・"_qs + decided.mid(2, 10).join(u'・') + u"）"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reads);
        drill = readTo(c.reads);
        answerThrough(*drill, QString());
        const QStringList lines = journal.lines.filter(u"result パス！"_qs);
        ASSERT_EQ(lines.size(), 1);
        const QString note = QStringLiteral("（試合 %1 / 100：今の決まり字 %2）")
                                 .arg(c.reads + 1)
                                 .arg(decided[c.reads]);
        EXPECT_TRUE(lines[0].endsWith(c.line + note)) << lines[0].toStdString();
        EXPECT_EQ(lines[0].count(u"読んだ札"_qs), c.line.isEmpty() ? 0 : 1);
    }
}

TEST_F(MatchOrderReadingTest, TheLastCardIsDecidedAtOnceAndANewMatchFollowsIt)
{
    std::unique_ptr<DrillEngine> drill = readTo(poemCount - 1);
    EXPECT_EQ(drill->current(), deal.order.last());
    EXPECT_EQ(drill->matchReading()->readCount(), poemCount);
    ASSERT_TRUE(drill->reading());
    EXPECT_EQ(drill->reading()->decidingTick(), 0);
    EXPECT_FALSE(drill->revealing());
    EXPECT_TRUE(drill->firstKeystroke());
    EXPECT_EQ(drill->firstKeyTicks(), 0);
    EXPECT_TRUE(drill->progressCaption().endsWith(u" 試合 100 / 100"_qs));

    // The scripted draws are used up: the next match is that of seed 0.
    answerThrough(*drill, QString());
    EXPECT_EQ(drill->matchReading()->seed(), 0u);
    EXPECT_EQ(drill->matchReading()->readCount(), 1);
    EXPECT_EQ(drill->current(), dealMatch(0, poemCount).order.first());
    // The new match has read nothing before its first card.
    journal.lines.clear();
    answerThrough(*drill, QString());
    EXPECT_FALSE(journal.lines.filter(u"result パス！"_qs).value(0).contains(u"読んだ札"_qs));

    // Off again, questions are drawn by weight and the match is left.
    drill->setMatchOrder(false);
    answerThrough(*drill, QString());
    EXPECT_EQ(drill->matchReading(), nullptr);
}

} // namespace
