// SPDX-License-Identifier: GPL-3.0-or-later
// The 決まり字変化 drill without its window: the match a seed deals, the changes each read brings,
// the judging of the three kinds of answer and the run's results.

#include "drill/match/currentkimariji.h"
#include "drill/match/kimarijidrill.h"
#include "drill/match/matchrandom.h"

#include "drillfakes.h"
#include "qstringprinter.h"

#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

const QString poemFilePath = QStringLiteral(MIROKASA_SOURCE_DIR "/data/100all.dat");

QList<PoemRecord> committedPoems()
{
    PoemFileContents read = readPoemFile(poemFilePath);
    EXPECT_FALSE(read.error.has_value());
    return read.poems;
}

TEST(MatchRandom, IsSplitMix64)
{
    // The generator's published first outputs from seed 0: a seed must replay the same match on
    // every platform, so its numbers are pinned, not just its shape.
    MatchRandom random(0);
    EXPECT_EQ(random.next(), 0xE220A8397B1DCDAFULL);
    EXPECT_EQ(random.next(), 0x6E789E6AA1B965F4ULL);
    EXPECT_EQ(random.next(), 0x06C45D188009454FULL);
}

TEST(MatchRandom, BelowStaysInRangeAndReachesEveryValue)
{
    MatchRandom random(7);
    QList<int> seen(5, 0);
    for (int i = 0; i < 1000; ++i) {
        const int value = random.below(5);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 5);
        ++seen[value];
    }
    for (int count : seen)
        EXPECT_GT(count, 150);
    EXPECT_EQ(random.below(1), 0);
    EXPECT_EQ(random.below(0), 0);
}

TEST(MatchDeal, ASeedDealsOneMatchOfEveryCardAndAFullField)
{
    const MatchDeal deal = dealMatch(20261224, 100);
    EXPECT_EQ(dealMatch(20261224, 100).order, deal.order);
    EXPECT_EQ(dealMatch(20261224, 100).own, deal.own);
    EXPECT_NE(dealMatch(20261225, 100).order, deal.order);

    QList<int> sorted = deal.order;
    std::sort(sorted.begin(), sorted.end());
    QList<int> all(100);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(sorted, all);

    ASSERT_EQ(deal.own.size(), 25);
    ASSERT_EQ(deal.opponent.size(), 25);
    QSet<int> field(deal.own.begin(), deal.own.end());
    field.unite(QSet<int>(deal.opponent.begin(), deal.opponent.end()));
    EXPECT_EQ(field.size(), 50);
    int dead = 0;
    for (int poem = 0; poem < 100; ++poem)
        dead += deal.sideOf(poem) == FieldSide::Dead;
    EXPECT_EQ(dead, 50);
    EXPECT_EQ(deal.sideOf(deal.own[0]), FieldSide::Own);
    EXPECT_EQ(deal.sideOf(deal.opponent[0]), FieldSide::Opponent);
    // The field is dealt apart from the order: it is not simply the first cards read.
    EXPECT_NE(deal.own, deal.order.first(25));
}

TEST(MatchDeal, TheOrderOfASeedIsPinned)
{
    // Written down once from this generator; a change here breaks every replayed match.
    const MatchDeal deal = dealMatch(1, 100);
    EXPECT_EQ(deal.order.first(8), (QList<int>{32, 42, 35, 28, 3, 86, 81, 21}));
    EXPECT_EQ(deal.own.first(4), (QList<int>{83, 27, 89, 11}));
}

TEST(MatchDeal, SeedsAsTyped)
{
    struct Case
    {
        QString text;
        std::optional<quint64> seed;
    };
    const Case cases[] = {
        {u"12345"_qs, 12345},
        {u"  42 "_qs, 42},
        {u"１２３"_qs, 123},
        {u"　７　"_qs, 7},
        {u"0"_qs, 0},
        {u"999999999999999999"_qs, 999999999999999999ULL},
        {u""_qs, std::nullopt},
        {u"   "_qs, std::nullopt},
        {u"12a"_qs, std::nullopt},
        {u"-5"_qs, std::nullopt},
        {u"1 2"_qs, std::nullopt},
        {u"9999999999999999999"_qs, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(parseMatchSeed(c.text), c.seed);
    }
}

TEST(MatchDeal, ANewSeedHasAtMostNineDigits)
{
    ScriptedRandom random;
    random.fractions = {0.0, 0.5, 0.9999999999999999, 1.0, -0.25};
    const quint64 seeds[] = {0, 500000000, 999999999, 999999999, 0};
    for (quint64 seed : seeds)
        EXPECT_EQ(newMatchSeed(random), seed);
}

} // namespace

namespace {

// Two changes after a read, as in a match where うらみわび and then あさぼらけ ありあけの go.
const QList<KimarijiChange> twoChanges = {
    {73, u"うか"_qs, u"う"_qs},
    {63, u"あさぼらけう"_qs, u"あさぼ"_qs},
};

// Every card's kimariji now, for the cards the answers name: 74 う, 64 あさぼ, 87 む.
QStringList currentFixture()
{
    QStringList current(100);
    current[73] = u"う"_qs;
    current[63] = u"あさぼ"_qs;
    current[86] = u"む"_qs;
    return current;
}

struct Counts
{
    int caught;
    int missed;
    int mistaken;
};

void expectCounts(const ReadJudgement &judgement, Counts counts)
{
    EXPECT_EQ(judgement.asked, 2);
    EXPECT_EQ(judgement.caught, counts.caught);
    EXPECT_EQ(judgement.missed, counts.missed);
    EXPECT_EQ(judgement.mistaken, counts.mistaken);
    EXPECT_EQ(judgement.missedChanges.size(), counts.missed);
}

TEST(KimarijiJudging, TypedKimarijiAreJudgedExactly)
{
    struct Case
    {
        QString line;
        Counts counts;
        QList<MistakenAnswer> mistaken;
    };
    const Case cases[] = {
        {u"う あさぼ"_qs, {2, 0, 0}, {}},
        {u"あさぼ、う"_qs, {2, 0, 0}, {}},
        {u"う　あさぼ"_qs, {2, 0, 0}, {}},
        {u"う"_qs, {1, 1, 0}, {}},
        {u""_qs, {0, 2, 0}, {}},
        // One kana short of the new kimariji names no card; the old one is no answer either.
        {u"う あさ"_qs, {1, 1, 1}, {{u"あさ"_qs, -1, {}}}},
        {u"うか あさぼ"_qs, {1, 1, 1}, {{u"うか"_qs, -1, {}}}},
        // An unchanged card's kimariji is a mistake that names it; a change typed twice counts
        // once.
        {u"う あさぼ む"_qs, {2, 0, 1}, {{u"む"_qs, 86, u"む"_qs}}},
        {u"う う"_qs, {1, 1, 1}, {{u"う"_qs, 73, u"う"_qs}}},
        // Katakana or romaji is not the printed card.
        {u"ウ あさぼ"_qs, {1, 1, 1}, {{u"ウ"_qs, -1, {}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const ReadJudgement judgement =
            judgeTyped(twoChanges, splitTypedKimariji(c.line), currentFixture());
        expectCounts(judgement, c.counts);
        EXPECT_EQ(judgement.mistakenAnswers, c.mistaken);
    }
    const ReadJudgement missedOne = judgeTyped(twoChanges, {u"う"_qs}, currentFixture());
    EXPECT_EQ(missedOne.missedChanges, (QList<KimarijiChange>{twoChanges[1]}));
}

TEST(KimarijiJudging, ATypedKimarijiIsJudgedAsItSoundsOrAsItIsPrinted)
{
    // Each card alone with another of its opening sound, so its kimariji is the printed opening
    // of `length` kana; typed as read aloud or as printed, the change is caught.
    const CurrentKimariji rule(committedPoems());
    struct Case
    {
        int number; // the poem's number
        int length;
        QString printed;
        QString sound;
    };
    const Case cases[] = {
        {45, 2, u"あは"_qs, u"あわ"_qs},     {78, 2, u"あは"_qs, u"あわ"_qs},
        {26, 1, u"を"_qs, u"お"_qs},         {44, 1, u"あ"_qs, u"お"_qs},
        {44, 2, u"あふ"_qs, u"おお"_qs},     {60, 2, u"おほ"_qs, u"おお"_qs},
        {19, 3, u"なには"_qs, u"なにわ"_qs}, {88, 4, u"なにはえ"_qs, u"なにわえ"_qs},
        {74, 2, u"うか"_qs, u"うか"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.printed.toStdString() + " " + std::to_string(c.number));
        const int poem = c.number - 1;
        ASSERT_EQ(rule.printedOpening(poem, c.length), c.printed);
        ASSERT_EQ(rule.soundOpening(poem, c.length), c.sound);
        const QList<KimarijiChange> changes{{poem, u"ながいもの"_qs, c.printed}};
        QStringList current(poemCount), sounds(poemCount);
        current[poem] = c.printed;
        sounds[poem] = c.sound;
        for (const QString &typed : {c.sound, c.printed}) {
            SCOPED_TRACE(typed.toStdString());
            const ReadJudgement judgement = judgeTyped(changes, {typed}, current, sounds);
            EXPECT_TRUE(judgement.right());
            EXPECT_EQ(judgement.caught, 1);
        }
        // Neither spelling one kana short catches it.
        EXPECT_FALSE(judgeTyped(changes, {c.sound.chopped(1) + u"ん"_qs}, current, sounds).right());
    }
}

TEST(KimarijiJudging, FortyFourPrintedAsTheLastAIsShownWithItsSoundAndJudgedBySound)
{
    // Every card read but 1 あきのたの, the last あ, and 44 あふことの, the last お: both print あ.
    const CurrentKimariji rule(committedPoems());
    QList<bool> read(poemCount, true);
    read[0] = false;
    read[43] = false;
    const QStringList current = rule.texts(read);
    const QStringList sounds = rule.soundTexts(read);
    ASSERT_EQ(current[0], u"あ"_qs);
    ASSERT_EQ(current[43], u"あ"_qs);
    EXPECT_EQ(sounds[0], u"あ"_qs);
    EXPECT_EQ(sounds[43], u"お"_qs);
    // On the field 44 cannot be taken for 1: its sound is beside it.
    const QStringList shown = shownKimariji(current, sounds);
    EXPECT_EQ(shown[0], u"あ"_qs);
    EXPECT_EQ(shown[43], u"あ（お）"_qs);
    EXPECT_EQ(shown[1], QString());

    struct Case
    {
        int changed; // the card whose kimariji changed to あ
        QString typed;
        bool right;
        QList<MistakenAnswer> mistaken;
    };
    const Case cases[] = {
        {43, u"お"_qs, true, {}},
        {43, u"あ（お）"_qs, true, {}},
        // あ is the card that sounds あ: 1, unchanged, named as the mistake.
        {43, u"あ"_qs, false, {{u"あ"_qs, 0, u"あ"_qs}}},
        {0, u"あ"_qs, true, {}},
        {0, u"お"_qs, false, {{u"お"_qs, 43, u"あ（お）"_qs}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + " " + std::to_string(c.changed));
        const QList<KimarijiChange> changes{{c.changed, u"あき"_qs, u"あ"_qs}};
        const ReadJudgement judgement = judgeTyped(changes, {c.typed}, current, sounds);
        EXPECT_EQ(judgement.right(), c.right);
        EXPECT_EQ(judgement.mistakenAnswers, c.mistaken);
    }
}

TEST(KimarijiDrill, InAMatchFortyFourNeverShowsAsTheSameKimarijiAsAnotherCard)
{
    // The first seeds whose match comes to 44 and another card both printing あ.
    const QList<PoemRecord> poems = committedPoems();
    int found = 0;
    for (quint64 seed = 1; seed < 400 && found < 3; ++seed) {
        KimarijiDrill drill(poems, seed, {false, ChangeAnswerLevel::Typed});
        while (const std::optional<KimarijiRead> read = drill.readNext()) {
            drill.answerTyped({}, 0);
            if (drill.currentKimariji().count(u"あ"_qs) < 2)
                continue;
            SCOPED_TRACE(seed);
            ++found;
            // Every unread card's kimariji shows apart from every other's.
            const QStringList now = drill.shownKimariji();
            QStringList unread = now;
            unread.removeAll(QString());
            EXPECT_EQ(QSet<QString>(unread.begin(), unread.end()).size(), unread.size());
            EXPECT_EQ(now[43], u"あ（お）"_qs);
            break;
        }
    }
    EXPECT_GT(found, 0);
}

TEST(KimarijiJudging, PickedCardsAndCounts)
{
    struct PickCase
    {
        const char *what;
        QSet<int> picked;
        Counts counts;
    };
    const PickCase picks[] = {
        {"both", {73, 63}, {2, 0, 0}},    {"one", {63}, {1, 1, 0}},
        {"none", {}, {0, 2, 0}},          {"both and two more", {73, 63, 86, 0}, {2, 0, 2}},
        {"only others", {86}, {0, 2, 1}},
    };
    for (const PickCase &c : picks) {
        SCOPED_TRACE(c.what);
        expectCounts(judgePicked(twoChanges, c.picked, currentFixture()), c.counts);
    }
    const ReadJudgement extra = judgePicked(twoChanges, {86, 73, 0}, currentFixture());
    EXPECT_EQ(extra.mistakenAnswers,
              (QList<MistakenAnswer>{{QString(), 0, QString()}, {QString(), 86, u"む"_qs}}));

    struct CountCase
    {
        int said;
        Counts counts;
        bool right;
    };
    const CountCase counts[] = {
        {2, {2, 0, 0}, true},  {1, {1, 1, 0}, false},  {0, {0, 2, 0}, false},
        {3, {2, 0, 1}, false}, {-1, {0, 2, 0}, false},
    };
    for (const CountCase &c : counts) {
        SCOPED_TRACE(c.said);
        const ReadJudgement judgement = judgeCount(twoChanges, c.said);
        EXPECT_EQ(judgement.asked, 2);
        EXPECT_EQ(judgement.caught, c.counts.caught);
        EXPECT_EQ(judgement.missed, c.counts.missed);
        EXPECT_EQ(judgement.mistaken, c.counts.mistaken);
        EXPECT_EQ(judgement.right(), c.right);
        // A wrong count shows every change, old beside new.
        EXPECT_EQ(judgement.missedChanges, c.right ? QList<KimarijiChange>{} : twoChanges);
    }
    EXPECT_TRUE(judgeCount({}, 0).right());
    EXPECT_FALSE(judgeCount({}, 1).right());
}

// The first seed whose match reads `first` while `second` is still unread (and, in field mode,
// lies on the field), so a test can watch that read.
quint64 seedReading(int first, int second, bool onField)
{
    for (quint64 seed = 1;; ++seed) {
        const MatchDeal deal = dealMatch(seed, 100);
        if (deal.order.indexOf(first) < deal.order.indexOf(second) &&
            (!onField || deal.onField(second)) && (onField || !deal.onField(second)))
            return seed;
    }
}

TEST(KimarijiDrill, AReadAsksAboutTheChangesItBrings)
{
    const QList<PoemRecord> poems = committedPoems();
    for (const bool fieldMode : {false, true}) {
        SCOPED_TRACE(fieldMode ? "field" : "all cards");
        // うらみわび (65) read before うかりける (74); in field mode 74 lies on the field.
        const quint64 seed = seedReading(64, 73, fieldMode);
        KimarijiDrill drill(poems, seed, {fieldMode, ChangeAnswerLevel::Picked});
        std::optional<KimarijiRead> read;
        while ((read = drill.readNext()) && read->poem != 64)
            drill.answerPicked({}, 0);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->kimariji, u"うら"_qs);
        EXPECT_TRUE(read->changes.contains(KimarijiChange{73, u"うか"_qs, u"う"_qs}));
        EXPECT_EQ(drill.currentKimariji()[73], u"う"_qs);
        EXPECT_EQ(drill.currentKimariji()[64], QString());
    }
    // Off the field, the same change is not asked about.
    const quint64 seed = seedReading(64, 73, false);
    KimarijiDrill drill(poems, seed, {true, ChangeAnswerLevel::Picked});
    std::optional<KimarijiRead> read;
    while ((read = drill.readNext()) && read->poem != 64)
        drill.answerPicked({}, 0);
    ASSERT_TRUE(read.has_value());
    for (const KimarijiChange &change : read->changes)
        EXPECT_NE(change.poem, 73);
}

TEST(KimarijiDrill, AWholeMatchAnsweredRightAndItsResults)
{
    const QList<PoemRecord> poems = committedPoems();
    QList<int> askedOf;
    for (const bool fieldMode : {false, true}) {
        SCOPED_TRACE(fieldMode ? "field" : "all cards");
        KimarijiDrill drill(poems, 99, {fieldMode, ChangeAnswerLevel::Typed});
        int asked = 0;
        int reads = 0;
        while (const std::optional<KimarijiRead> read = drill.readNext()) {
            EXPECT_FALSE(drill.readNext().has_value()) << "a second read before the answer";
            EXPECT_FALSE(drill.answerCount(0, 1).has_value()) << "an answer of another level";
            QStringList typed;
            for (const KimarijiChange &change : read->changes) {
                EXPECT_TRUE(drill.asksAbout(change.poem));
                EXPECT_FALSE(drill.readCards()[change.poem]);
                EXPECT_TRUE(change.before.startsWith(change.after));
                EXPECT_EQ(drill.currentKimariji()[change.poem], change.after);
                typed.append(change.after);
            }
            asked += static_cast<int>(read->changes.size());
            ++reads;
            const std::optional<ReadJudgement> judgement = drill.answerTyped(typed, 150);
            ASSERT_TRUE(judgement.has_value());
            EXPECT_TRUE(judgement->right());
        }
        EXPECT_TRUE(drill.finished());
        EXPECT_FALSE(drill.answerTyped({}, 1).has_value());
        const KimarijiRunResults &results = drill.results();
        EXPECT_EQ(reads, 100);
        EXPECT_TRUE(results.complete());
        EXPECT_EQ(results.seed, 99u);
        EXPECT_EQ(results.fieldMode, fieldMode);
        EXPECT_EQ(results.asked, asked);
        EXPECT_EQ(results.caught, asked);
        EXPECT_EQ(results.missed + results.mistaken, 0);
        EXPECT_EQ(results.ticks, 100 * 150);
        askedOf.append(asked);
    }
    // The field holds half the cards, so the same match asks about fewer changes there.
    ASSERT_EQ(askedOf.size(), 2);
    EXPECT_GT(askedOf[1], 0);
    EXPECT_LT(askedOf[1], askedOf[0]);
}

TEST(KimarijiDrill, MissesAndMistakesGatherInTheResults)
{
    const QList<PoemRecord> poems = committedPoems();
    KimarijiDrill drill(poems, 5, {false, ChangeAnswerLevel::Count});
    // Always the wrong count: none where there were changes, one where there were none.
    QList<KimarijiChange> all;
    int quietReads = 0;
    while (const std::optional<KimarijiRead> read = drill.readNext()) {
        all.append(read->changes);
        quietReads += read->changes.isEmpty();
        EXPECT_FALSE(drill.answerCount(read->changes.isEmpty() ? 1 : 0, 10)->right());
    }
    const KimarijiRunResults &results = drill.results();
    EXPECT_EQ(results.level, ChangeAnswerLevel::Count);
    EXPECT_EQ(results.caught, 0);
    EXPECT_EQ(results.missed, all.size());
    EXPECT_EQ(results.missedChanges, all);
    EXPECT_EQ(results.mistaken, quietReads);
    EXPECT_GT(quietReads, 0);
    EXPECT_EQ(results.ticks, 1000);
}

} // namespace
