// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/drillengine.h"

#include "drillfakes.h"
#include "poemfixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString title = QString::fromUtf16(programTitle);

class DrillEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QList<PoemRecord> poems = syntheticPoems();
        poems[0].uta = u"秋の田の"_qs;
        poems[0].shimonoku = u"わがころもでは つゆにぬれつつ"_qs;
        ASSERT_TRUE(writePoemFile(poemPath(), poems));
    }

    QString poemPath() const { return dir.filePath("100all.dat"); }

    // Starts up with every weight `w` and starts `mode`; the journal then starts empty.
    void start(double w = 500, Mode mode = Mode::UpperPhrase)
    {
        engine.startUp(QList<double>(poemCount, w));
        ASSERT_FALSE(engine.startMode(mode, poemPath()).has_value());
        journal.lines.clear();
    }

    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            engine.tick();
    }

    QTemporaryDir dir;
    Journal journal;
    FakeView view{journal};
    FakeSound sound{journal};
    ScriptedRandom random;
    FakeNotifier notifier;
    FakeLog log{journal};
    DrillEngine engine{DrillSurroundings{view, sound, random, notifier, log}};
};

const QString poem0Answer = u"わがころもでわつゆにぬれつつ"_qs;
const QString poem0Question = u"かみ の く1"_qs;

TEST_F(DrillEngineTest, StartUpTakesTheSavedWeights)
{
    QList<double> saved(poemCount, 10);
    saved[0] = 3;
    engine.startUp(saved);
    EXPECT_EQ(random.seeded, 1);
    EXPECT_EQ(journal.lines, QStringList{"caption " + title});
    EXPECT_EQ(engine.weight(), saved);
    EXPECT_EQ(engine.savedScore(), saved);
    EXPECT_EQ(engine.cumWeight()[0], 3);
    EXPECT_EQ(engine.cumWeight()[99], 993);
    EXPECT_EQ(engine.totalWeight(), 993);
    EXPECT_EQ(engine.askedCount(), 0);
    EXPECT_EQ(engine.ticks(), 0);
}

TEST_F(DrillEngineTest, DrawsEachPoemInProportionToItsWeight)
{
    struct Case
    {
        const char *name;
        QList<double> weights;
        QList<std::pair<double, int>> drawToPoem; // r, expected poem
    };
    QList<double> threeZeroFive(poemCount, 0);
    threeZeroFive[0] = 3;
    threeZeroFive[2] = 5;
    const double w = 99999;
    const Case cases[] = {
        {"3, 0, 5, 0…",
         threeZeroFive,
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 2}, {5, 2}, {6, 2}, {7, 2}}},
        {"all zero", QList<double>(poemCount, 0), {{0, 0}}},
        {"all equal",
         QList<double>(poemCount, w),
         {{0, 0},
          {w, 0},
          {w + 1, 1},
          {2 * w, 1},
          {2 * w + 1, 2},
          {99 * w, 98},
          {99 * w + 1, 99},
          {100 * w - 1, 99}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        engine.startUp(c.weights);
        for (const auto &[r, poem] : c.drawToPoem) {
            SCOPED_TRACE(r);
            const double total = engine.totalWeight();
            random.fractions = {total == 0 ? 0.99 : ScriptedRandom::forDraw(r, total)};
            engine.Que();
            EXPECT_EQ(engine.current(), poem);
        }
    }
}

TEST_F(DrillEngineTest, StartingAModeOpensTheLogAndAsksTheFirstQuestion)
{
    engine.setQuestionLength(QuestionLength::FiveCharacters);
    engine.startUp(QList<double>(poemCount, 1));
    journal.lines.clear();
    ASSERT_FALSE(engine.startMode(Mode::UpperPhrase, poemPath()).has_value());
    EXPECT_EQ(journal.lines, (QStringList{"log open 0", "hide start panel", "log header 0 ５文字",
                                          "clear answer", "question 0 かみ の く1"}));
    EXPECT_EQ(engine.askedCount(), 1);
    EXPECT_TRUE(engine.started());
}

TEST_F(DrillEngineTest, AStartWithAMissingPoemFileChangesNothing)
{
    engine.startUp(QList<double>(poemCount, 1));
    journal.lines.clear();
    const auto error = engine.startMode(Mode::LowerPhrase, dir.filePath("none.dat"));
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->path.endsWith("none.dat"));
    EXPECT_TRUE(journal.lines.isEmpty());
    EXPECT_FALSE(engine.started());
    EXPECT_TRUE(engine.questionText().isEmpty());
    // A second try with the file in place starts the mode.
    EXPECT_FALSE(engine.startMode(Mode::LowerPhrase, poemPath()).has_value());
    EXPECT_TRUE(engine.started());
    EXPECT_EQ(engine.mode(), Mode::LowerPhrase);
}

TEST_F(DrillEngineTest, ACorrectAnswerInItsOrderOfEffects)
{
    start(500);
    ticks(300);
    engine.enterAnswer(u"わがころもでは"_qs);
    EXPECT_EQ(journal.lines,
              (QStringList{
                  "log answer 1 " + poem0Question + " わがころもでは " + poem0Answer + " 300",
                  "result 正解！ - 秋の田の",
                  "caption " + title + " - 1 / 1問",
                  "repaint",
                  "beep 1600 250",
                  "beep 700 300",
                  "sleep 1000",
                  "result ",
                  "clear answer",
                  "question 0 " + poem0Question,
              }));
    EXPECT_EQ(engine.weight()[0], 400);
    EXPECT_EQ(engine.totalWeight(), 400 + 99 * 500); // rebuilt
    EXPECT_EQ(engine.ticks(), 0);
    EXPECT_EQ(engine.correctCount(), 1);
    EXPECT_EQ(engine.askedCount(), 2);
}

TEST_F(DrillEngineTest, AWrongAnswerInItsOrderOfEffects)
{
    start(500);
    ticks(12);
    engine.enterAnswer(u"あいうえお"_qs);
    EXPECT_EQ(journal.lines,
              (QStringList{
                  "log answer 1 " + poem0Question + " あいうえお " + poem0Answer + " 12",
                  "result 不正解！",
                  "beep 350 400",
                  "repaint",
              }));
    EXPECT_EQ(engine.weight()[0], 600);
    EXPECT_EQ(engine.totalWeight(), 100 * 500); // not rebuilt
    EXPECT_EQ(engine.ticks(), 12);
    EXPECT_EQ(engine.askedCount(), 1);
}

TEST_F(DrillEngineTest, APassInItsOrderOfEffects)
{
    start(500);
    ticks(7);
    engine.enterAnswer(QString());
    EXPECT_EQ(journal.lines, (QStringList{
                                 "result パス！ - " + poem0Answer,
                                 "caption " + title + " - 0 / 1問",
                                 "repaint",
                                 "log pass 1 " + poem0Question + " " + poem0Answer + " 7",
                                 "sleep 1000",
                                 "result ",
                                 "clear answer",
                                 "question 0 " + poem0Question,
                             }));
    EXPECT_EQ(engine.weight()[0], 500);
    EXPECT_EQ(engine.ticks(), 7); // the next question's time runs on
}

TEST_F(DrillEngineTest, PassRowsAreWrittenWithLoggingOffButAnswerRowsAreNot)
{
    engine.setLogEnabled(false);
    start(500);
    engine.enterAnswer(u"あいうえお"_qs);
    engine.enterAnswer(QString());
    EXPECT_EQ(journal.lines.filter("log ").size(), 1);
    EXPECT_TRUE(journal.lines.filter("log ").first().startsWith("log pass"));
}

TEST_F(DrillEngineTest, JudgesTheFirstNCharacters)
{
    struct Case
    {
        const char *name;
        int judgedLengthIndex;
        QString typed;
        const char *outcome; // first result line, or "" when nothing is judged
    };
    const Case cases[] = {
        {"N - 2 characters are ignored", 2, u"わがこ"_qs, ""},
        {"N - 1 characters are judged, and short is wrong", 2, u"わがころ"_qs, "result 不正解！"},
        {"N characters", 2, u"わがころも"_qs, "result 正解！ - 秋の田の"},
        {"classical kana typed", 2, u"わがころもでは"_qs, "result 正解！ - 秋の田の"},
        {"only the first N count", 2, u"わがころもxyz"_qs, "result 正解！ - 秋の田の"},
        {"spaces only are wrong, not a pass", 2, u"    "_qs, "result 不正解！"},
        {"spaces are dropped before judging", 2, u"わ が こ ろ も"_qs, "result 正解！ - 秋の田の"},
        {"N = 14, the whole phrase", 11, u"わがころもではつゆにぬれつつ"_qs,
         "result 正解！ - 秋の田の"},
        {"N = 14, one character off", 11, u"わがころもではつゆにぬれつて"_qs, "result 不正解！"},
        {"N = 3, two characters", 0, u"わが"_qs, "result 不正解！"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        journal.lines.clear();
        DrillEngine fresh{DrillSurroundings{view, sound, random, notifier, log}};
        fresh.setJudgedLengthIndex(c.judgedLengthIndex);
        fresh.setLogEnabled(false);
        fresh.startUp(QList<double>(poemCount, 500));
        ASSERT_FALSE(fresh.startMode(Mode::UpperPhrase, poemPath()).has_value());
        journal.lines.clear();
        fresh.enterAnswer(c.typed);
        EXPECT_EQ(journal.lines.value(0), QString::fromUtf8(c.outcome));
        if (*c.outcome == '\0') {
            EXPECT_EQ(fresh.weight()[0], 500);
        }
    }
}

TEST_F(DrillEngineTest, WeightsFollowAnswerTimesAndMistakes)
{
    struct Case
    {
        const char *name;
        double weight;
        QList<int> ticksBeforeEachAnswer; // -1 for a wrong answer
        double result;
    };
    const Case cases[] = {
        {"correct after 300 ticks", 500, {300}, 400},
        {"correct after 301 ticks drops the half", 500, {301}, 400},
        {"wrong", 500, {-1}, 600},
        {"wrong twice", 500, {-1, -1}, 720},
        {"wrong on 7", 7, {-1}, 8},
        {"first play", 99999, {150}, 50074},
        {"huge weights stay whole", 1e300, {-1}, std::floor(1.2 * 1e300)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DrillEngine fresh{DrillSurroundings{view, sound, random, notifier, log}};
        fresh.startUp(QList<double>(poemCount, c.weight));
        ASSERT_FALSE(fresh.startMode(Mode::UpperPhrase, poemPath()).has_value());
        for (int t : c.ticksBeforeEachAnswer) {
            for (int i = 0; i < std::max(t, 0); ++i)
                fresh.tick();
            fresh.enterAnswer(t < 0 ? u"まちがい"_qs : poem0Answer);
        }
        EXPECT_EQ(fresh.weight()[0], c.result);
    }
}

TEST_F(DrillEngineTest, WrongAnswersAndPassesDrawFromTheLastRebuild)
{
    QList<double> weights(poemCount, 0);
    weights[0] = 10;
    weights[1] = 10;
    engine.startUp(weights);
    ASSERT_FALSE(engine.startMode(Mode::UpperPhrase, poemPath()).has_value());
    engine.enterAnswer(u"まちがい"_qs); // poem 0 now weighs 12, the sums still say 10
    EXPECT_EQ(engine.cumWeight()[0], 10);
    random.fractions = {ScriptedRandom::forDraw(10, 20)};
    engine.enterAnswer(QString()); // pass: r = 10 is still poem 0
    EXPECT_EQ(engine.current(), 0);
    random.fractions = {ScriptedRandom::forDraw(11, 20)};
    engine.Que();
    EXPECT_EQ(engine.current(), 1);
}

TEST_F(DrillEngineTest, APassedQuestionsTicksRunIntoTheNextOne)
{
    start(500);
    ticks(40);
    engine.enterAnswer(QString());
    ticks(2);
    engine.enterAnswer(u"まちがい"_qs);
    EXPECT_TRUE(journal.lines.filter("log answer").first().endsWith(" 42"));
    engine.enterAnswer(poem0Answer);
    ticks(5);
    engine.enterAnswer(u"まちがい"_qs);
    EXPECT_TRUE(journal.lines.filter("log answer").last().endsWith(" 5"));
}

TEST_F(DrillEngineTest, TheLowerPhraseModeAsksTheLowerPhraseWithoutSpaces)
{
    start(500, Mode::LowerPhrase);
    engine.enterAnswer(QString());
    EXPECT_EQ(view.shown, u"わがころもではつゆにぬれつつ"_qs);
    EXPECT_EQ(journal.lines.first(), "result パス！ - かみのく1");
}

TEST_F(DrillEngineTest, AResetSetsLiveWeightsOnlyAndKeepsTheSums)
{
    QList<double> saved(poemCount, 10);
    engine.startUp(saved);
    engine.resetWeights();
    EXPECT_EQ(engine.weight(), QList<double>(poemCount, unplayedWeight));
    EXPECT_EQ(engine.savedScore(), saved);
    EXPECT_EQ(engine.totalWeight(), 1000);
}

TEST_F(DrillEngineTest, AMegabyteAnswerIsJudgedWrongWithoutAHang)
{
    start(500);
    QString paste;
    while (paste.size() < 1 << 20)
        paste += u"はなのいろは うつりにけりな いたづらに わがみよにふる ながめせしまに"_qs;
    engine.enterAnswer(paste);
    EXPECT_EQ(journal.lines.value(1), "result 不正解！");
    EXPECT_EQ(engine.weight()[0], 600);
    // Each replacement that runs into its limit says so once; at most one per rule.
    EXPECT_GE(notifier.messages.size(), 1);
    EXPECT_LE(notifier.messages.size(), 17);
}

} // namespace
