// SPDX-License-Identifier: GPL-3.0-or-later
// 一人取り on a clock that moves only when told, with a voice of the test's own whose sounds
// begin a fixed while after each read and last 200 ms a mora: the field a seed deals, the reading
// in the match's order and schedule, takes timed from the deciding sound, お手つき by the
// competition rules, missed cards, 送り札 and the results' figures.

#include "drill/field/fieldrun.h"
#include "drill/kana/lowerreading.h"
#include "drill/kana/upperreading.h"

#include "fakeclock.h"
#include "fakefieldvoice.h"
#include "qstringprinter.h"

#include <gtest/gtest.h>

#include <QSet>

#include <functional>

namespace {

QList<PoemRecord> committedPoems()
{
    PoemFileContents read = readPoemFile(QStringLiteral(MIROKASA_SOURCE_DIR "/data/100all.dat"));
    EXPECT_FALSE(read.error.has_value());
    return read.poems;
}

class FieldRunTest : public ::testing::Test
{
protected:
    const QList<PoemRecord> poems = committedPoems();
    FakeClock clock;
    FakeVoice voice{clock};
    FieldRun run{poems, clock, voice};

    QString upper(int card) const { return spokenUpperPhrase(poems[card].kaminoku); }

    /// Moves the clock on in polls until `done` holds; false when it never does in 20 minutes.
    bool advanceUntil(const std::function<bool()> &done)
    {
        for (int i = 0; i < 120'000; ++i) {
            if (done())
                return true;
            clock.advance(FieldRun::pollMilliseconds);
        }
        return done();
    }
    /// Lets the reading go on, nothing taken, until the upper phrase of a card for which `wanted`
    /// holds is being read.
    bool readUntil(const std::function<bool(int card)> &wanted)
    {
        return advanceUntil([&] {
            return run.stage() == FieldRun::Stage::Reading &&
                   run.phase() == FieldRun::Phase::Upper && wanted(run.readCard());
        });
    }
    bool readUntilSide(FieldSide side)
    {
        return readUntil([&](int card) { return run.field().sideOf(card) == side; });
    }
    /// Moves the clock to `ms` after the deciding sound of the card being read.
    void afterDeciding(qint64 ms) { clock.advance(voice.deciding().at + ms - clock.now()); }
    /// A card on `side` other than `but`.
    int cardOn(FieldSide side, int but = -1) const
    {
        for (int card : run.field().card) {
            if (card >= 0 && card != but && run.field().sideOf(card) == side)
                return card;
        }
        return -1;
    }
};

TEST(FieldDealTest, ASeedDealsTheSameFieldEveryTimeAndEachSizeItsCards)
{
    const FieldDeal match = dealField(20270102, FieldSize::Match, 100);
    const FieldDeal again = dealField(20270102, FieldSize::Match, 100);
    EXPECT_EQ(match.order, again.order);
    EXPECT_EQ(match.card, again.card);
    EXPECT_EQ(match.spots, again.spots);
    EXPECT_NE(dealField(20270103, FieldSize::Match, 100).card, match.card);

    // The reading order and the field are the match's of the same seed.
    const MatchDeal deal = dealMatch(20270102, 100);
    EXPECT_EQ(match.order, deal.order);
    EXPECT_EQ(match.card, deal.own + deal.opponent);

    struct Case
    {
        FieldSize size;
        int own, opponent;
        QList<int> ownRows;
    };
    for (const Case &c :
         {Case{FieldSize::Match, 25, 25, {8, 8, 9}}, Case{FieldSize::Own10, 10, 0, {3, 3, 4}},
          Case{FieldSize::Own15, 15, 0, {5, 5, 5}}, Case{FieldSize::Own25, 25, 0, {8, 8, 9}}}) {
        const FieldDeal field = dealField(7, c.size, 100);
        EXPECT_EQ(field.count(FieldSide::Own), c.own);
        EXPECT_EQ(field.count(FieldSide::Opponent), c.opponent);
        for (int row = 0; row < FieldDeal::rows; ++row)
            EXPECT_EQ(field.columns(FieldSide::Own, row), c.ownRows[row]) << row;
        QSet<int> distinct(field.card.cbegin(), field.card.cend());
        EXPECT_EQ(distinct.size(), c.own + c.opponent);
        EXPECT_EQ(field.order.size(), 100) << "空札 are read too";
    }
}

TEST_F(FieldRunTest, ReadsThePreludeThenEachUpperPhraseAfterThePreviousLowerPhrase)
{
    ASSERT_TRUE(run.start(5, FieldSize::Own10, true));
    const QList<int> order = run.field().order;
    ASSERT_EQ(voice.reads, QStringList{FieldRun::preludeSpoken});
    EXPECT_EQ(run.readCard(), -1);

    // The 序歌: 31 morae from 50 ms on, its end two morae after the last one's onset, then a
    // second's pause.
    const qint64 preludeEnd = 50 + 32 * 200;
    clock.advance(preludeEnd + FieldRun::pauseMilliseconds - 10);
    EXPECT_EQ(voice.reads.size(), 1);
    clock.advance(10);
    ASSERT_EQ(voice.reads.size(), 2);
    EXPECT_EQ(voice.reads.last(), upper(order[0]));
    EXPECT_EQ(run.readCard(), order[0]);
    EXPECT_EQ(run.readCount(), 1);

    // Untaken: the lower phrase 3 s after the upper phrase ends, the next upper phrase a second
    // after the lower phrase ends.
    const qint64 upperAt = clock.now();
    const qint64 upperEnd = upperAt + 50 + (moraeOf(upper(order[0])) + 1) * 200;
    clock.advance(upperEnd + FieldRun::untakenMilliseconds - 10 - clock.now());
    EXPECT_EQ(voice.reads.size(), 2);
    clock.advance(10);
    ASSERT_EQ(voice.reads.size(), 3);
    EXPECT_EQ(voice.reads.last(), spokenLowerPhrase(poems[order[0]].shimonoku));
    EXPECT_EQ(run.phase(), FieldRun::Phase::Lower);
    const qint64 lowerEnd = clock.now() + 50 + (moraeOf(voice.reads.last()) + 1) * 200;
    clock.advance(lowerEnd + FieldRun::pauseMilliseconds - clock.now());
    ASSERT_EQ(voice.reads.size(), 4);
    EXPECT_EQ(voice.reads.last(), upper(order[1]));

    // Pausing stops the voice; resuming reads the phrase under way again from its start.
    const int stops = voice.stops;
    ASSERT_TRUE(run.pause());
    EXPECT_EQ(voice.stops, stops + 1);
    clock.advance(60'000);
    EXPECT_EQ(voice.reads.size(), 4);
    EXPECT_EQ(run.touch(order[1]), FieldRun::Touch::Ignored);
    ASSERT_TRUE(run.resume());
    EXPECT_EQ(voice.reads.size(), 5);
    EXPECT_EQ(voice.reads.last(), upper(order[1]));
    EXPECT_EQ(run.readCard(), order[1]);
}

TEST_F(FieldRunTest, ATakeIsTimedFromTheDecidingSoundWithTheKimarijiOfTheMoment)
{
    ASSERT_TRUE(run.start(11, FieldSize::Match, false));
    // A card on the field whose kimariji the cards read before it have shortened.
    const CurrentKimariji rule(poems);
    const QList<int> full = rule.lengths({});
    ASSERT_TRUE(readUntil([&](int card) {
        return run.field().sideOf(card) != FieldSide::Dead && run.readKimarijiLength() < full[card];
    }));
    const int card = run.readCard();
    const int length = run.readKimarijiLength();
    QList<bool> read(100, false);
    for (int i = 0; i < run.readCount() - 1; ++i)
        read[run.field().order[i]] = true;
    EXPECT_EQ(length, rule.lengths(read)[card]);

    // Its deciding sound is its kimariji's last mora.
    EXPECT_EQ(voice.deciding().at, voice.readAt.last() + 50 + (std::max(length, 1) - 1) * 200);
    afterDeciding(432);
    EXPECT_EQ(run.touch(card), FieldRun::Touch::Taken);
    ASSERT_EQ(run.results().takes.size(), 1);
    const FieldTake take = run.results().takes[0];
    EXPECT_EQ(take.poem, card);
    EXPECT_EQ(take.reaction, 432);
    EXPECT_EQ(take.kimarijiLength, length);
    EXPECT_EQ(take.fullLength, full[card]);
    EXPECT_TRUE(take.changed());
    EXPECT_FALSE(take.early);
    EXPECT_TRUE(take.byEar);
    EXPECT_EQ(run.field().spotOf(card), -1);
    // The next reading starts at once: the card's lower phrase.
    EXPECT_EQ(voice.reads.last(), spokenLowerPhrase(poems[card].shimonoku));
}

TEST_F(FieldRunTest, OtetsukiFollowsTheCompetitionRules)
{
    ASSERT_TRUE(run.start(3, FieldSize::Match, false));

    // While a 空札 is read, any card is お手つき, once a reading.
    ASSERT_TRUE(readUntilSide(FieldSide::Dead));
    const int dead = run.readCard();
    afterDeciding(100);
    EXPECT_EQ(run.touch(cardOn(FieldSide::Own)), FieldRun::Touch::Otetsuki);
    EXPECT_EQ(run.touch(cardOn(FieldSide::Opponent)), FieldRun::Touch::Ignored);

    struct Case
    {
        FieldSide read, touched;
        FieldRun::Touch outcome;
    };
    for (const Case &c :
         {Case{FieldSide::Own, FieldSide::Opponent, FieldRun::Touch::Otetsuki},
          Case{FieldSide::Opponent, FieldSide::Own, FieldRun::Touch::Otetsuki},
          Case{FieldSide::Own, FieldSide::Own, FieldRun::Touch::NoEffect},
          Case{FieldSide::Opponent, FieldSide::Opponent, FieldRun::Touch::NoEffect}}) {
        ASSERT_TRUE(readUntilSide(c.read));
        const int card = run.readCard();
        afterDeciding(100);
        EXPECT_EQ(run.touch(cardOn(c.touched, card)), c.outcome)
            << int(c.read) << " " << int(c.touched);
        // The read card can still be taken after either.
        EXPECT_EQ(run.touch(card), FieldRun::Touch::Taken);
    }

    // Taking the right card before its deciding sound is 決まる前, kept apart.
    ASSERT_TRUE(readUntilSide(FieldSide::Own));
    const int guessed = run.readCard();
    afterDeciding(-1);
    EXPECT_EQ(run.touch(guessed), FieldRun::Touch::TakenEarly);
    EXPECT_TRUE(run.results().takes.last().early);

    const QList<FieldFoul> fouls = run.results().fouls;
    ASSERT_EQ(fouls.size(), 3);
    EXPECT_EQ(fouls[0].read, dead);
    EXPECT_TRUE(fouls[0].dead);
    EXPECT_FALSE(fouls[1].dead);
    EXPECT_FALSE(fouls[2].dead);
    EXPECT_EQ(run.results().takes.size(), 5);
    // Nothing is taken or fouled between readings.
    ASSERT_EQ(run.phase(), FieldRun::Phase::Lower);
    EXPECT_EQ(run.touch(cardOn(FieldSide::Own)), FieldRun::Touch::Ignored);
}

TEST_F(FieldRunTest, AnUntakenCardIsMarkedMissedAndClearedWhenTheNextCardIsRead)
{
    ASSERT_TRUE(run.start(9, FieldSize::Own15, true));
    ASSERT_TRUE(readUntilSide(FieldSide::Own));
    const int card = run.readCard();
    const qsizetype spot = run.field().spotOf(card);
    ASSERT_TRUE(advanceUntil([&] { return run.phase() == FieldRun::Phase::Lower; }));
    EXPECT_EQ(run.missedCard(), card);
    EXPECT_EQ(run.field().spotOf(card), spot) << "it stays where it lies";
    EXPECT_EQ(run.touch(card), FieldRun::Touch::Ignored);
    ASSERT_EQ(run.results().missed.size(), 1);
    EXPECT_EQ(run.results().missed[0].poem, card);

    ASSERT_TRUE(advanceUntil([&] { return run.phase() == FieldRun::Phase::Upper; }));
    EXPECT_EQ(run.missedCard(), -1);
    EXPECT_EQ(run.field().card[spot], -1);
    EXPECT_EQ(run.field().count(FieldSide::Own), 14);
    // Only the one card missed; a 空札 untaken is no miss.
    EXPECT_EQ(run.results().missed.size(), 1);
}

TEST_F(FieldRunTest, ATakeFromTheOpponentOffersASentCardAndTheReadingWaitsForIt)
{
    ASSERT_TRUE(run.start(21, FieldSize::Match, true));
    ASSERT_TRUE(readUntilSide(FieldSide::Opponent));
    const int taken = run.readCard();
    const qsizetype takenSpot = run.field().spotOf(taken);
    afterDeciding(300);
    ASSERT_EQ(run.touch(taken), FieldRun::Touch::Taken);
    EXPECT_TRUE(run.sendOffered());
    const QList<int> before = run.field().card;

    // The next card waits for the card sent; a card on 敵陣 cannot be sent.
    const int reads = int(voice.reads.size());
    clock.advance(30'000);
    EXPECT_EQ(voice.reads.size(), reads);
    EXPECT_EQ(run.touch(cardOn(FieldSide::Opponent)), FieldRun::Touch::Ignored);
    EXPECT_EQ(run.field().card, before) << "nothing moves by itself";

    const int sent = cardOn(FieldSide::Own);
    const qsizetype sentFrom = run.field().spotOf(sent);
    EXPECT_EQ(run.touch(sent), FieldRun::Touch::Sent);
    EXPECT_FALSE(run.sendOffered());
    EXPECT_EQ(run.field().spotOf(sent), takenSpot);
    EXPECT_EQ(run.field().card[sentFrom], -1);
    EXPECT_EQ(run.field().sideOf(sent), FieldSide::Opponent);
    EXPECT_EQ(run.field().count(FieldSide::Own), 24);
    EXPECT_EQ(run.field().count(FieldSide::Opponent), 25);
    EXPECT_EQ(run.results().sent, QList<int>{sent});
    clock.advance(FieldRun::pollMilliseconds);
    EXPECT_EQ(voice.reads.size(), reads + 1);

    // Turned off, a take from 敵陣 offers nothing.
    run.reset();
    ASSERT_TRUE(run.start(21, FieldSize::Match, false));
    ASSERT_TRUE(readUntilSide(FieldSide::Opponent));
    afterDeciding(300);
    ASSERT_EQ(run.touch(run.readCard()), FieldRun::Touch::Taken);
    EXPECT_FALSE(run.sendOffered());
}

TEST_F(FieldRunTest, TheRunEndsWhenTheFieldIsClearedOrStoppedAndTellsItsResultsOnce)
{
    QList<FieldRunResults> over;
    run.onOver = [&](const FieldRunResults &results) { over.append(results); };
    ASSERT_TRUE(run.start(42, FieldSize::Own10, false));
    int taken = 0;
    while (run.stage() == FieldRun::Stage::Reading) {
        ASSERT_TRUE(advanceUntil([&] {
            return run.stage() == FieldRun::Stage::Over ||
                   (run.phase() == FieldRun::Phase::Upper &&
                    run.field().sideOf(run.readCard()) == FieldSide::Own);
        }));
        if (run.stage() == FieldRun::Stage::Over)
            break;
        afterDeciding(200 + 10 * taken);
        ASSERT_EQ(run.touch(run.readCard()), FieldRun::Touch::Taken);
        ++taken;
    }
    EXPECT_EQ(taken, 10);
    ASSERT_EQ(over.size(), 1);
    EXPECT_EQ(over[0].takes.size(), 10);
    EXPECT_EQ(over[0].seed, 42u);
    EXPECT_EQ(over[0].cards, 10);
    EXPECT_LT(over[0].reads, 100);
    EXPECT_FALSE(run.stop());

    run.reset();
    ASSERT_TRUE(run.start(42, FieldSize::Own10, false));
    EXPECT_TRUE(run.stop());
    EXPECT_EQ(over.size(), 2);
    EXPECT_EQ(over[1].reads, 0);
}

TEST_F(FieldRunTest, ARunAgainAfterAStopMidPhraseReadsAndTimesAsTheFirst)
{
    // The first run stopped while a card's lower phrase is read; the second, of the same seed on
    // the same run, starts long after, once the voice has gone quiet.
    ASSERT_TRUE(run.start(9, FieldSize::Own15, true));
    ASSERT_TRUE(readUntilSide(FieldSide::Own));
    const int first = run.readCard();
    afterDeciding(400);
    ASSERT_EQ(run.touch(first), FieldRun::Touch::Taken);
    clock.advance(300);
    ASSERT_TRUE(run.stop());
    clock.advance(60'000);
    run.reset();

    ASSERT_TRUE(run.start(9, FieldSize::Own15, true));
    EXPECT_EQ(voice.reads.last(), FieldRun::preludeSpoken);
    EXPECT_EQ(run.field().count(FieldSide::Own), 15) << "the taken card is dealt again";
    EXPECT_TRUE(run.results().takes.isEmpty());
    ASSERT_TRUE(readUntilSide(FieldSide::Own));
    EXPECT_EQ(run.readCard(), first);
    EXPECT_EQ(run.missedCard(), -1);
    afterDeciding(1500);
    EXPECT_EQ(run.phase(), FieldRun::Phase::Upper) << "still open to take";
    ASSERT_EQ(run.touch(first), FieldRun::Touch::Taken);
    ASSERT_EQ(run.results().takes.size(), 1);
    EXPECT_EQ(run.results().takes[0].reaction, 1500);
    EXPECT_TRUE(run.results().missed.isEmpty());
}

TEST_F(FieldRunTest, ASilentVoiceReadsAtItsPaceAndItsTakesAreNotTimedByEar)
{
    voice.silent = true;
    ASSERT_TRUE(run.start(5, FieldSize::Own25, false));
    ASSERT_TRUE(readUntilSide(FieldSide::Own));
    const int card = run.readCard();
    clock.advance(FieldRun::silentMoraMilliseconds * 6);
    EXPECT_EQ(run.touch(card), FieldRun::Touch::Taken);
    EXPECT_FALSE(run.results().takes[0].byEar);
}

TEST(FieldFiguresTest, MediansByKimarijiLengthEarlyTakesApartAndChangedCardsAgainstEarlierTakes)
{
    FieldRunResults results;
    results.seed = 77;
    auto take = [](int poem, int length, int full, qint64 reaction, bool early = false) {
        FieldTake t;
        t.poem = poem;
        t.kimarijiLength = length;
        t.fullLength = full;
        t.reaction = reaction;
        t.early = early;
        return t;
    };
    results.takes = {take(1, 1, 1, 300), take(2, 1, 1, 500), take(3, 2, 2, 400),
                     take(4, 2, 3, 600), take(5, 2, 2, 800), take(6, 3, 3, 0, true),
                     take(7, 1, 4, 350)};
    const FieldFigures figures = fieldFigures(results, {{4, {900, 700, 800}}});
    EXPECT_EQ(figures.timedTakes, 6);
    EXPECT_EQ(figures.earlyTakes, 1);
    EXPECT_EQ(figures.medianByLength, (QMap<int, double>{{1, 350}, {2, 600}}));
    EXPECT_EQ(figures.takesByLength, (QMap<int, int>{{1, 3}, {2, 3}}));
    EXPECT_EQ(*figures.medianAll, 450);
    ASSERT_EQ(figures.changed.size(), 2);
    EXPECT_EQ(figures.changed[0].take.poem, 4);
    EXPECT_EQ(*figures.changed[0].earlierMedian, 800);
    EXPECT_EQ(*figures.changed[0].difference, -200);
    EXPECT_EQ(figures.changed[1].take.poem, 7);
    EXPECT_FALSE(figures.changed[1].earlierMedian.has_value());
}

} // namespace
