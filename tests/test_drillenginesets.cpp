// SPDX-License-Identifier: GPL-3.0-or-later
// The engine with a chosen set of poems, and the judging that tells 友札 apart, on the committed
// poem file.

#include "drill/engine/drillengine.h"
#include "drill/sets/drillsets.h"

#include "drillfakes.h"
#include "quietdrill.h"

#include <QSet>

#include <gtest/gtest.h>

#include <random>

namespace {

// The macro is joined to the path by literal concatenation, so it must be defined as a string
// literal. The poem indexes and expected sums written out in these tests hold only for the order
// of the poems in this one file.
const QString poemFilePath = QStringLiteral(MIROKASA_SOURCE_DIR "/data/100all.dat");
const QString title = QString::fromUtf16(programTitle);

// A generator with a fixed seed, so a long run of draws is the same every time.
class SeededRandom : public RandomSource
{
public:
    // Reads no clock: the constant seed makes the 10,000 draws below repeat exactly, so a failure
    // can be run again with the same sequence of poems.
    void seedFromClock() override { m_engine.seed(20240611); }
    // The distribution covers 0 up to but not including 1. It is built anew for each call, so the
    // only state carried from draw to draw is in m_engine.
    double fraction() override { return std::uniform_real_distribution<double>(0, 1)(m_engine); }

private:
    std::mt19937_64 m_engine{};
};

// Weights that differ from poem to poem, a few never played.
QList<double> mixedWeights()
{
    QList<double> weights;
    // Index 0 weighs 100, index 1 weighs 137, index 17 weighs 729 and index 21 weighs 877. Indexes
    // 4, 13, 22 and so on take the unplayed weight, and index 76, one of the one-sound poems, is
    // among them, so a set of those poems mixes played and unplayed ones.
    for (int i = 0; i < poemCount; ++i)
        weights.append(i % 9 == 4 ? unplayedWeight : 100 + 37 * i);
    return weights;
}

class EngineSetTest : public ::testing::Test, protected FakeSurroundings
{
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp keeps the test body from running, so no test indexes into an
        // empty poem list when the file can't be read.
        PoemFileContents read = readPoemFile(poemFilePath);
        ASSERT_FALSE(read.error.has_value());
        poems = read.poems;
    }

    // A fresh engine started in `mode` with `weights`, drawing from `choice`.
    void start(const QList<double> &weights, const DrillSetChoice &choice,
               Mode mode = Mode::UpperPhrase)
    {
        engine = std::make_unique<DrillEngine>(surroundings());
        engine->setLogEnabled(false);
        engine->setDrillSet(choice, 10);
        engine->startUp(weights);
        ASSERT_FALSE(engine->startMode(mode, poemFilePath).has_value());
        journal.lines.clear();
    }

    QList<PoemRecord> poems;
    std::unique_ptr<DrillEngine> engine;
};

TEST_F(EngineSetTest, OneSoundDrawsHitOnlyTheSevenAndLeaveTheOtherWeightsAlone)
{
    QuietView quietView;
    SilentSound silence;
    SeededRandom seeded;
    DiscardingLog discard;
    DrillEngine drill{DrillSurroundings{quietView, silence, seeded, notifier, discard}};
    const QList<double> weights = mixedWeights();
    // This test builds its own engine with quiet surroundings, so it repeats the order that
    // start() keeps: set, then weights, then mode.
    drill.setDrillSet({{DrillSet::kimarijiLength(1)}}, 10);
    drill.startUp(weights);
    ASSERT_FALSE(drill.startMode(Mode::UpperPhrase, poemFilePath).has_value());

    const QSet<int> oneSound{17, 21, 56, 69, 76, 80, 86}; // poems 18 22 57 70 77 81 87
    QSet<int> hit;
    for (int draw = 0; draw < 10000; ++draw) {
        // A fatal check, so the loop stops at the first poem outside the set and prints its index
        // instead of failing thousands of times.
        ASSERT_TRUE(oneSound.contains(drill.current())) << drill.current();
        hit.insert(drill.current());
        // Answer right, wrong then pass, or pass, in turn: each of them changes weights or draws.
        switch (draw % 3) {
        case 0:
            // One tick passes first, so the right answer is not given at time zero.
            drill.tick();
            answerThrough(drill, drill.answerText()[drill.current()]);
            break;
        // A wrong answer leaves the same poem on screen. The empty answer after it is a pass and
        // brings the next draw; without it the loop would stay on one poem for longer than a turn.
        case 1:
            answerThrough(drill, u"まちがいのこたえ"_qs);
            answerThrough(drill, QString());
            break;
        default:
            answerThrough(drill, QString());
        }
    }
    // Being inside the set is checked on each draw; this adds that none of the seven is starved
    // over the whole run.
    EXPECT_EQ(hit, oneSound);
    for (int i = 0; i < poemCount; ++i) {
        if (oneSound.contains(i)) {
            EXPECT_NE(drill.weight()[i], weights[i]) << "poem " << i + 1;
        } else {
            // An exact comparison of doubles is right here: a weight outside the set must not be
            // recomputed at all, not even to a value that is nearly the same.
            EXPECT_EQ(drill.weight()[i], weights[i]) << "poem " << i + 1;
        }
    }
    // After 10,000 answers savedScore() still gives the weights handed to startUp, although
    // weight() has moved on for the seven poems.
    EXPECT_EQ(drill.savedScore(), weights);
}

TEST_F(EngineSetTest, WithTheWholeHundredTheSameDrawGivesTheSamePoemAsWithoutASet)
{
    QList<double> threeZeroFive(poemCount, 0);
    threeZeroFive[0] = 3;
    threeZeroFive[2] = 5;
    struct Case
    {
        const char *name;
        QList<double> weights;
        QList<std::pair<double, int>> drawToPoem; // r, poem index
    };
    const double w = unplayedWeight;
    const Case cases[] = {
        {"3, 0, 5, 0…", threeZeroFive, {{0, 0}, {3, 0}, {4, 2}, {7, 2}}},
        {"all zero", QList<double>(poemCount, 0), {{0, 0}}},
        {"all equal", QList<double>(poemCount, w), {{0, 0}, {w, 0}, {w + 1, 1}, {100 * w - 1, 99}}},
        {"mixed", mixedWeights(), {{0, 0}, {100, 0}, {101, 1}, {237, 1}, {238, 2}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every r over the whole range for the small totals, the table's r for the others.
        QList<std::pair<double, int>> draws = c.drawToPoem;
        double total = 0;
        for (double x : c.weights)
            total += x;
        if (total <= 8) {
            for (double r = 0; r < total; ++r)
                draws.append({r, -1});
        }
        for (const DrillSetChoice &choice :
             {DrillSetChoice{}, DrillSetChoice{{DrillSet::all()}},
              DrillSetChoice{{DrillSet::kimarijiLength(2), DrillSet::all()}}}) {
            SCOPED_TRACE(choice.toStringList().join(u',').toStdString());
            for (const auto &[r, poem] : draws) {
                SCOPED_TRACE(r);
                random.fractions = {total == 0 ? 0.99 : ScriptedRandom::forDraw(r, total)};
                DrillEngine today{surroundings()};
                today.startUp(c.weights);
                ASSERT_FALSE(today.startMode(Mode::UpperPhrase, poemFilePath).has_value());
                random.fractions = {total == 0 ? 0.99 : ScriptedRandom::forDraw(r, total)};
                start(c.weights, choice);
                EXPECT_EQ(engine->current(), today.current());
                EXPECT_EQ(engine->cumWeight(), today.cumWeight());
                if (poem >= 0) {
                    EXPECT_EQ(engine->current(), poem);
                }
                EXPECT_FALSE(engine->limited());
            }
        }
    }
}

TEST_F(EngineSetTest, ChoosingTheWholeHundredAgainKeepsTheSumsOfTheLastRebuild)
{
    start(QList<double>(poemCount, 500), {});
    answerThrough(*engine, u"まちがいです"_qs); // poem 1 weighs 600, the sums still say 500
    // The whole hundred was in force already, so this must not rebuild the sums: the total stays
    // at 50,000 and doesn't become 50,100 with the raised weight of poem 1.
    engine->setDrillSet({{DrillSet::all()}}, 10);
    EXPECT_EQ(engine->totalWeight(), 100 * 500);
    EXPECT_EQ(engine->weight()[0], 600);
}

TEST_F(EngineSetTest, ASetsRunningSumsCountItsPoemsAlone)
{
    // Poems 18 and 22 are the first two one-sound poems, at indexes 17 and 21.
    const QList<double> weights = mixedWeights();
    const double w17 = weights[17];
    const double w21 = weights[21];
    struct Case
    {
        double r;
        int poem;
    };
    // With w17 = 729 and w21 = 877, r from 0 to 729 falls on index 17, 730 to 1606 on index 21,
    // and 1607 on index 56. The cases sit on both sides of each border, where an error of one
    // would show.
    const Case cases[] = {{0, 17},       {1, 17},         {w17, 17},
                          {w17 + 1, 21}, {w17 + w21, 21}, {w17 + w21 + 1, 56}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.r);
        double total = 0;
        for (int i : {17, 21, 56, 69, 76, 80, 86})
            total += weights[i];
        // The fraction is scaled by the total of the seven, not of all hundred; an engine that
        // summed every poem would land on another index and report another total.
        random.fractions = {ScriptedRandom::forDraw(c.r, total)};
        start(weights, {{DrillSet::kimarijiLength(1)}});
        EXPECT_EQ(engine->totalWeight(), total);
        EXPECT_EQ(engine->current(), c.poem);
    }
    // With nothing weighed, r = 0 still lands inside the set.
    random.fractions = {0.5};
    start(QList<double>(poemCount, 0), {{DrillSet::kimarijiLength(1)}});
    EXPECT_EQ(engine->current(), 17);
}

TEST_F(EngineSetTest, TheCaptionNamesTheSetAndAChangeMidDrillTakesTheNextQuestion)
{
    start(QList<double>(poemCount, 500), {});
    answerThrough(*engine, QString());
    EXPECT_EQ(journal.lines.filter("caption").value(0), "caption " + title + " - 0 / 1問");

    journal.lines.clear();
    engine->setDrillSet({{DrillSet::numberRange(50, 50)}}, 10);
    // The question on screen has no answer yet, so it is not counted.
    EXPECT_EQ(journal.lines, QStringList{"caption " + title + " - 0 / 1問 ［50〜50番］"});
    EXPECT_TRUE(engine->limited());
    answerThrough(*engine, QString());
    EXPECT_EQ(engine->current(), 49);
    // Poem 1, drawn again before the change and passed again, is a retry and no new question.
    EXPECT_TRUE(journal.lines.contains("caption " + title + " - 0 / 1問 ［50〜50番］"));

    // Back to the whole hundred: today's caption, and the sums over all poems again.
    engine->setDrillSet({}, 10);
    EXPECT_EQ(journal.lines.last(), "caption " + title + " - 0 / 1問");
    EXPECT_EQ(engine->totalWeight(), 100 * 500);
}

TEST_F(EngineSetTest, MistakesOfTheRunMakeTheirOwnSet)
{
    // Poems 5, 9 and 5 again are asked in turn, through a range that holds only the next one.
    start(QList<double>(poemCount, 500), {{DrillSet::numberRange(5, 5)}});
    answerThrough(*engine, u"まちがいです"_qs);
    answerThrough(*engine, u"まちがいでした"_qs);
    engine->setDrillSet({{DrillSet::numberRange(9, 9)}}, 10);
    answerThrough(*engine, QString()); // pass on 5, then 9 is asked
    answerThrough(*engine, QString()); // pass on 9
    EXPECT_EQ(engine->mistakenThisRun(), (QList<int>{4, 8}));

    random.fractions = {0.99};
    engine->setDrillSet({{DrillSet::mistakes()}}, 10);
    EXPECT_TRUE(engine->limited());
    EXPECT_EQ(engine->eligible().count(true), 2);
    EXPECT_TRUE(engine->progressCaption().endsWith(u" ［この回の間違い］"_qs));
    answerThrough(*engine, QString());
    EXPECT_EQ(engine->current(), 8);

    // Before any mistake the set holds nothing, and the drill asks all hundred.
    start(QList<double>(poemCount, 500), {{DrillSet::mistakes()}});
    EXPECT_FALSE(engine->limited());
    EXPECT_EQ(engine->eligible().count(true), poemCount);
    EXPECT_EQ(engine->progressCaption(), title + " - 0 / 0問");
}

// The pairs that agree over the default judged length of 5, with the mode they meet in.
struct Pair
{
    Mode mode;
    int poem;
    int partner;
};
// These are poem numbers counted from 1, so they are lowered by one wherever they index a list.
const Pair pairs[] = {
    {Mode::UpperPhrase, 1, 15},  {Mode::UpperPhrase, 20, 88}, {Mode::UpperPhrase, 26, 56},
    {Mode::LowerPhrase, 11, 76}, {Mode::LowerPhrase, 15, 50}, {Mode::LowerPhrase, 31, 64},
};

TEST_F(EngineSetTest, TomofudaJudgingTellsEachPairApartAtEveryJudgedLength)
{
    for (const Pair &pair : pairs) {
        for (const auto &[asked, other] :
             {std::pair(pair.poem, pair.partner), std::pair(pair.partner, pair.poem)}) {
            // The phrase to type is the one not shown: in UpperPhrase mode that is the shimonoku,
            // in LowerPhrase mode the kaminoku.
            const auto phrase = [&](int number) {
                const PoemRecord &p = poems[number - 1];
                return pair.mode == Mode::UpperPhrase ? p.shimonoku : p.kaminoku;
            };
            const QString hint =
                QStringLiteral("result 不正解！（%1番の%2）")
                    .arg(other)
                    .arg(pair.mode == Mode::UpperPhrase ? u"下の句"_qs : u"上の句"_qs);
            for (int n = 3; n <= 14; ++n) {
                SCOPED_TRACE(QStringLiteral("poem %1 asked, N %2").arg(asked).arg(n).toStdString());
                // A range of one poem forces the question. Six pairs, both ways round, at twelve
                // lengths make 144 fresh engines, so no earlier mistake touches a later case.
                start(QList<double>(poemCount, 500), {{DrillSet::numberRange(asked, asked)}},
                      pair.mode);
                ASSERT_EQ(engine->current(), asked - 1);
                // The setting is an index that starts at length 3, so N = 3 is index 0 and N = 14
                // is index 11.
                engine->setJudgedLengthIndex(n - 3);
                engine->setTomofudaJudging(true);
                EXPECT_GE(engine->judgedLengthOf(asked - 1), n);
                answerThrough(*engine, phrase(other));
                EXPECT_TRUE(journal.lines.value(0).startsWith(hint))
                    << journal.lines.value(0).toStdString();
                // The length that tells them apart is said whenever it is longer than N.
                EXPECT_EQ(journal.lines.value(0).contains(u"友札判定："_qs),
                          engine->judgedLengthOf(asked - 1) > n);
                journal.lines.clear();
                // The wrong answer left the question standing, so the right phrase can be judged
                // on the same card and at the same length.
                answerThrough(*engine, phrase(asked));
                EXPECT_TRUE(journal.lines.value(0).startsWith(u"result 正解！"_qs))
                    << journal.lines.value(0).toStdString();
            }
        }
    }
}

TEST_F(EngineSetTest, WithoutTomofudaJudgingTheLengthIsNAndAWrongPairIsNamed)
{
    struct Case
    {
        const char *name;
        int judgedLength;
        bool tomofuda;
        QString typed;
        QString result;
    };
    const QString poem15Lower = poems[14].shimonoku;
    const Case cases[] = {
        {"N = 5 takes poem 15's phrase for poem 1's, and says so", 5, false, poem15Lower,
         u"result 正解！ 0.00秒 - "_qs + poems[0].uta +
             u"（この5文字は15番の下の句とも同じです）"_qs},
        {"the card's own phrase gets the same word", 5, false, poems[0].shimonoku,
         u"result 正解！ 0.00秒 - "_qs + poems[0].uta +
             u"（この5文字は15番の下の句とも同じです）"_qs},
        {"N = 7 tells them apart, and names the one typed", 7, false, poem15Lower,
         u"result 不正解！（15番の下の句） 「に」から違います 正解：わが衣手は　露にぬれつつ（"_qs +
             poems[0].shimonoku + u"）"_qs},
        {"a wrong answer that is no poem's names no poem", 5, false, u"あいうえおかき"_qs,
         u"result 不正解！ 「あ」から違います 正解：わが衣手は　露にぬれつつ（"_qs +
             poems[0].shimonoku + u"）"_qs},
        {"友札 judging judges poem 1 on 7 at N = 5", 5, true, u"わがころもでは"_qs,
         u"result 正解！ 0.00秒 - "_qs + poems[0].uta},
        {"and its first 6 are too few, with the length that decides", 5, true, u"わがころもで"_qs,
         u"result あと 1 文字（友札判定：この札は 7 文字で判定します）"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        start(QList<double>(poemCount, 500), {{DrillSet::numberRange(1, 1)}});
        engine->setJudgedLengthIndex(c.judgedLength - 3);
        engine->setTomofudaJudging(c.tomofuda);
        EXPECT_EQ(engine->judgedLengthOf(0), c.tomofuda ? 7 : c.judgedLength);
        answerThrough(*engine, c.typed);
        EXPECT_EQ(journal.lines.value(0), c.result);
    }
}

} // namespace

namespace {

TEST_F(EngineSetTest, ThePhrasesWithClassicalAfuAreJudgedAsTheyAreSaid)
{
    struct Case
    {
        const char *name;
        int poem; // its number
        Mode mode;
        int judgedLength;
        QString typed;
        bool correct;
    };
    // The text has あふ, and the spellings おう, おお and あう are taken for it, but えう is not. Poem 56
    // has the word at characters 8 and 9, so it is judged on all 14; a shorter length could end
    // before the word.
    const Case cases[] = {
        {"44 as it sounds, おう", 44, Mode::LowerPhrase, 5, u"おうことの"_qs, true},
        {"44 as it sounds, おお", 44, Mode::LowerPhrase, 5, u"おおことの"_qs, true},
        {"44 in modern kana, あう", 44, Mode::LowerPhrase, 5, u"あうことの"_qs, true},
        {"44 as written", 44, Mode::LowerPhrase, 5, u"あふことの"_qs, true},
        {"44 with another vowel is still wrong", 44, Mode::LowerPhrase, 5, u"えうことの"_qs, false},
        {"56 whole, おう", 56, Mode::UpperPhrase, 14, u"いまひとたびのおうこともがな"_qs, true},
        {"56 whole, おお", 56, Mode::UpperPhrase, 14, u"いまひとたびのおおこともがな"_qs, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        start(QList<double>(poemCount, 500), {{DrillSet::numberRange(c.poem, c.poem)}}, c.mode);
        ASSERT_EQ(engine->current(), c.poem - 1);
        engine->setJudgedLengthIndex(judgedLengthIndex(c.judgedLength));
        answerThrough(*engine, c.typed);
        EXPECT_EQ(journal.lines.value(0).startsWith(u"result 正解！"_qs), c.correct)
            << journal.lines.value(0).toStdString();
    }
}

TEST_F(EngineSetTest, AWrongAnswerTeachesTheCardAskedAndEnteredAgainRaisesNothing)
{
    start(QList<double>(poemCount, 500), {{DrillSet::numberRange(1, 1)}});
    engine->setJudgedLengthIndex(judgedLengthIndex(7));
    // Poem 1, 秋の田の: its lower phrase in kanji and in kana, the wrong character named (and
    // the poem whose phrase it begins).
    answerThrough(*engine, u"わがころもでに"_qs);
    EXPECT_EQ(
        journal.lines.value(0),
        u"result 不正解！（15番の下の句） 「に」から違います 正解：わが衣手は　露にぬれつつ（"_qs +
            poems[0].shimonoku + u"）"_qs);
    // The mark is a position counted from 0: わがころもで fills 0 to 5, so the wrong に stands at 6.
    EXPECT_TRUE(journal.lines.contains(u"mark answer 6"_qs));
    EXPECT_EQ(engine->weight()[0], 600);
    // The same text, and one that differs only past the judged length, are the same mistake.
    answerThrough(*engine, u"わがころもでに"_qs);
    answerThrough(*engine, u"わがころもでにゆ"_qs);
    EXPECT_EQ(engine->weight()[0], 600);
    // A different 7th character makes this a new mistake. Each new one multiplies the weight by
    // 1.2: 500, 600, 720.
    answerThrough(*engine, u"わがころもでか"_qs);
    EXPECT_EQ(engine->weight()[0], 720);
    // A new card on screen forgets them.
    answerThrough(*engine, QString());
    // The set holds only poem 1, so the pass brings the same poem back as a new question, and the
    // text that was ignored before raises 720 to 864.
    answerThrough(*engine, u"わがころもでに"_qs);
    EXPECT_EQ(engine->weight()[0], 864);
}

} // namespace
