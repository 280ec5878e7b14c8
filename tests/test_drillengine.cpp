// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/engine/drillengine.h"

#include "drill/results/runreview.h"

#include "drillfakes.h"
#include "poemfixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString title = QString::fromUtf16(programTitle);

// Runs a real DrillEngine against fakes: its effects land as text lines in `journal`, `random`
// scripts the draws, and the tests compare lines, weights and counts with literal values.
// FakeSurroundings is a base class, so the fakes exist before the member `engine` is built from
// surroundings() and are destroyed after it.
class DrillEngineTest : public ::testing::Test, protected FakeSurroundings
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its poem file.
        ASSERT_TRUE(dir.isValid());
        QList<PoemRecord> poems = syntheticPoems();
        // Poem 0 gets real text because most tests play it: a correct answer's result line shows
        // its uta, and its lower phrase holds a space and a は, both of which are changed before
        // judging.
        poems[0].uta = u"秋の田の"_qs;
        poems[0].shimonoku = u"わがころもでは つゆにぬれつつ"_qs;
        ASSERT_TRUE(writePoemFile(poemPath(), poems));
    }

    QString poemPath() const { return dir.filePath("100all.dat"); }

    // Starts up with every weight `w` and starts `mode`; the journal then starts empty.
    void start(double w = 500, Mode mode = Mode::UpperPhrase)
    {
        // startUp builds the cumulative sums, and startMode already draws its first question from
        // them, so the order matters. With w = 500 the total is 100 * 500 = 50000.
        engine.startUp(QList<double>(poemCount, w));
        ASSERT_FALSE(engine.startMode(mode, poemPath()).has_value());
        journal.lines.clear();
    }

    // A tick is a hundredth of a second: 300 ticks read as 3.00秒 in the result line.
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            engine.tick();
    }

    QTemporaryDir dir;
    DrillEngine engine{surroundings()};
};

// The lower phrase as it is judged and logged: the space is gone and the particle は has become わ,
// which leaves 14 characters.
const QString poem0Answer = u"わがころもでわつゆにぬれつつ"_qs;
const QString poem0Question = u"かみ の く1"_qs;
// The lower phrase as the poem file writes it, as a pass or a wrong answer shows it.
const QString poem0Kana = u"わがころもでは つゆにぬれつつ"_qs;

TEST_F(DrillEngineTest, StartUpTakesTheSavedWeights)
{
    QList<double> saved(poemCount, 10);
    saved[0] = 3;
    engine.startUp(saved);
    EXPECT_EQ(random.seeded, 1);
    EXPECT_EQ(journal.lines, QStringList{"caption " + title});
    EXPECT_EQ(engine.weight(), saved);
    EXPECT_EQ(engine.savedScore(), saved);
    // The sums run over the poems in order: 3 after the first, then 10 more for each of the other
    // 99, so the last is 3 + 990 = 993, the same as the total.
    EXPECT_EQ(engine.cumWeight()[0], 3);
    EXPECT_EQ(engine.cumWeight()[99], 993);
    EXPECT_EQ(engine.totalWeight(), 993);
    EXPECT_EQ(engine.askedCount(), 0);
    EXPECT_EQ(engine.ticks(), 0);
}

// The poem drawn is the first whose cumulative sum is at least r, where r runs from 0 to the total
// less one. The cases sit on both sides of each boundary, where an error of one in the comparison
// would show.
TEST_F(DrillEngineTest, DrawsEachPoemInProportionToItsWeight)
{
    struct Case
    {
        const char *name;
        QList<double> weights;
        QList<std::pair<double, int>> drawToPoem; // r, expected poem
    };
    // The sums are 3, 3, 8 and then stay at 8. So r = 3 is still poem 0, r = 4 passes over poem 1,
    // whose weight of zero adds nothing, and lands on poem 2, and r = 7 is the largest draw.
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
            // A total of zero leaves no r to script as a share of it, so a high fraction is given
            // instead, and poem 0 must still come out rather than an index past the end.
            random.fractions = {total == 0 ? 0.99 : ScriptedRandom::forDraw(r, total)};
            engine.Que();
            EXPECT_EQ(engine.current(), poem);
        }
    }
}

TEST_F(DrillEngineTest, StartingAModeOpensTheLogAndAsksTheFirstQuestion)
{
    // Set before the start, since the log header records the question length. The question shown
    // keeps both its spaces, so the five characters are counted without them.
    engine.setQuestionLength(QuestionLength::FiveCharacters);
    engine.startUp(QList<double>(poemCount, 1));
    journal.lines.clear();
    ASSERT_FALSE(engine.startMode(Mode::UpperPhrase, poemPath()).has_value());
    EXPECT_EQ(journal.lines, (QStringList{"log open 0", "show drill", "log header 0 ５文字",
                                          "clear answer", "question 0 かみ の く1"}));
    // A question counts as asked as soon as it is shown, while the caption counts it only at its
    // first answer.
    EXPECT_EQ(engine.askedCount(), 1);
    EXPECT_TRUE(engine.started());
}

// An empty journal shows that a failed start opens no log and leaves the view alone, and since the
// engine keeps no half-started state, the same object can be started again.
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

// The log row holds the text as typed beside the answer in its judged form, and it is written
// before anything is shown. The result line is blanked and the answer cleared before the next
// question appears. With nothing scripted, the next draw is poem 0 again.
TEST_F(DrillEngineTest, ACorrectAnswerInItsOrderOfEffects)
{
    start(500);
    ticks(300);
    answerThrough(engine, u"わがころもでは"_qs);
    EXPECT_EQ(journal.lines,
              (QStringList{
                  "log answer 1 " + poem0Question + " わがころもでは " + poem0Answer + " 300",
                  "result 正解！ 3.00秒 - 秋の田の",
                  "caption " + title + " - 1 / 1問",
                  "beep 1600 250",
                  "beep 700 300",
                  "result ",
                  "clear answer",
                  "question 0 " + poem0Question,
              }));
    // A correct answer averages the old weight with the ticks taken: (500 + 300) / 2 = 400. It
    // also rebuilds the sums, so the next draw already uses the new weight.
    EXPECT_EQ(engine.weight()[0], 400);
    EXPECT_EQ(engine.totalWeight(), 400 + 99 * 500); // rebuilt
    EXPECT_EQ(engine.ticks(), 0);
    EXPECT_EQ(engine.correctCount(), 1);
    EXPECT_EQ(engine.askedCount(), 2);
}

// A wrong answer opens no new question: the card stays, its clock keeps its 12 ticks and the
// weight grows by a fifth, 500 to 600. The number after "mark answer" is the place of the first
// wrong character, counted from 0.
TEST_F(DrillEngineTest, AWrongAnswerInItsOrderOfEffects)
{
    start(500);
    ticks(12);
    answerThrough(engine, u"あいうえお"_qs);
    EXPECT_EQ(journal.lines,
              (QStringList{
                  "log answer 1 " + poem0Question + " あいうえお " + poem0Answer + " 12",
                  "result 不正解！ 「あ」から違います 正解：わがころもでは つゆにぬれつつ",
                  "mark answer 0",
                  "beep 350 400",
                  // A question is counted at its first answer, so the caption says so at once.
                  "caption " + title + " - 0 / 1問",
              }));
    EXPECT_EQ(engine.weight()[0], 600);
    EXPECT_EQ(engine.totalWeight(), 100 * 500); // not rebuilt
    EXPECT_EQ(engine.ticks(), 12);
    EXPECT_EQ(engine.askedCount(), 1);
}

// A pass shows the answer as the poem file writes it but logs it in its judged form. Its log row
// comes after the caption, where an answer's row comes first, and there is no beep.
TEST_F(DrillEngineTest, APassInItsOrderOfEffects)
{
    start(500);
    ticks(7);
    answerThrough(engine, QString());
    EXPECT_EQ(journal.lines, (QStringList{
                                 "result パス！ - " + poem0Kana,
                                 "caption " + title + " - 0 / 1問",
                                 "log pass 1 " + poem0Question + " " + poem0Answer + " 7",
                                 "result ",
                                 "clear answer",
                                 "question 0 " + poem0Question,
                             }));
    EXPECT_EQ(engine.weight()[0], 500);
    EXPECT_EQ(engine.ticks(), 0); // the next question's time is its own
}

TEST_F(DrillEngineTest, PassRowsAreWrittenWithLoggingOffButAnswerRowsAreNot)
{
    engine.setLogEnabled(false);
    start(500);
    answerThrough(engine, u"あいうえお"_qs);
    answerThrough(engine, QString());
    // The wrong answer and the pass both happened with logging off, so the one row left must be
    // the pass.
    EXPECT_EQ(journal.lines.filter("log ").size(), 1);
    EXPECT_TRUE(journal.lines.filter("log ").first().startsWith("log pass"));
}

// An answer shorter than the judged length N is turned back with the number of characters still
// needed, and only the first N characters of a longer one count. In these cases index 0 gives N =
// 3, index 2 gives 5 and index 11 gives 14. Spaces go before counting, so four spaces count as no
// characters and five are still needed, while a truly empty answer is a pass.
TEST_F(DrillEngineTest, JudgesTheFirstNCharacters)
{
    struct Case
    {
        const char *name;
        int judgedLengthIndex;
        QString typed;
        const char *outcome; // first result line; 「あと N 文字」 when nothing is judged
    };
    const Case cases[] = {
        {"N - 2 characters are not judged, and say so", 2, u"わがこ"_qs, "result あと 2 文字"},
        {"N - 1 characters are not judged either", 2, u"わがころ"_qs, "result あと 1 文字"},
        {"a short answer wrong at once is still short", 2, u"まちがい"_qs, "result あと 1 文字"},
        {"N characters", 2, u"わがころも"_qs, "result 正解！ 0.00秒 - 秋の田の"},
        {"classical kana typed", 2, u"わがころもでは"_qs, "result 正解！ 0.00秒 - 秋の田の"},
        {"only the first N count", 2, u"わがころもxyz"_qs, "result 正解！ 0.00秒 - 秋の田の"},
        {"spaces only are too short, not a pass", 2, u"    "_qs, "result あと 5 文字"},
        {"spaces are dropped before judging", 2, u"わ が こ ろ も"_qs,
         "result 正解！ 0.00秒 - 秋の田の"},
        {"N = 14, the whole phrase", 11, u"わがころもではつゆにぬれつつ"_qs,
         "result 正解！ 0.00秒 - 秋の田の"},
        {"N = 14, one character off: the wrong one and the answer are named", 11,
         u"わがころもではつゆにぬれつて"_qs,
         "result 不正解！ 「て」から違います 正解：わがころもでは つゆにぬれつつ"},
        {"N = 3, two characters", 0, u"わが"_qs, "result あと 1 文字"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        journal.lines.clear();
        // A new engine for each case, because weights and the judged length carry over from one
        // answer to the next. The journal is shared, so it is cleared again after the start.
        DrillEngine fresh{surroundings()};
        fresh.setJudgedLengthIndex(c.judgedLengthIndex);
        fresh.setLogEnabled(false);
        fresh.startUp(QList<double>(poemCount, 500));
        ASSERT_FALSE(fresh.startMode(Mode::UpperPhrase, poemPath()).has_value());
        journal.lines.clear();
        answerThrough(fresh, c.typed);
        EXPECT_EQ(journal.lines.value(0), QString::fromUtf8(c.outcome));
        if (QString::fromUtf8(c.outcome).startsWith(u"result あと"_qs)) {
            // An answer that is too short is not a mistake: the weight stays and the same question
            // waits for the rest.
            EXPECT_EQ(fresh.weight()[0], 500);
            EXPECT_FALSE(fresh.nextQuestionDue());
        }
    }
}

// setJudgedLengthIndex takes effect at once, while chooseJudgedLengthIndex only stores the choice
// during a drill. The length in force changes when the next question opens or the drill ends, so a
// question is judged by one length throughout.
TEST_F(DrillEngineTest, AJudgedLengthChosenDuringADrillJudgesFromTheNextQuestionOn)
{
    engine.setJudgedLengthIndex(2); // 5
    engine.setLogEnabled(false);
    start();
    engine.chooseJudgedLengthIndex(0); // 3
    EXPECT_EQ(engine.judgedLengthIndex(), 0) << "kept as chosen";
    EXPECT_EQ(engine.judgedLength(), 5) << "the question on screen";
    journal.lines.clear();
    // Three characters would be enough under the new choice of 3, but the question on screen still
    // needs 5, so two are missing.
    answerThrough(engine, u"わがこ"_qs);
    EXPECT_EQ(journal.lines.value(0), u"result あと 2 文字"_qs);
    // Answered, the next question opens, judged by the new length.
    answerThrough(engine, u"わがころも"_qs);
    EXPECT_EQ(journal.lines.value(1).left(10), u"result 正解！"_qs);
    EXPECT_EQ(engine.judgedLength(), 3);
    // Chosen back before the next question, nothing changes.
    engine.chooseJudgedLengthIndex(1);
    engine.chooseJudgedLengthIndex(0);
    engine.Que();
    EXPECT_EQ(engine.judgedLength(), 3);
    // Chosen at the drill's last question, it holds for the next drill.
    engine.chooseJudgedLengthIndex(4);
    engine.endMode();
    EXPECT_EQ(engine.judgedLength(), judgedLengthAt(4));
    EXPECT_EQ(engine.judgedLengthIndex(), 4);
}

// A correct answer gives the floor of (weight + ticks) / 2, so 301 ticks on 500 make 400.5 and
// then 400. A wrong one gives the floor of 1.2 times the weight, so 7 makes 8.4 and then 8. Both
// are held to maximumWeight: 1.7e308 times 1.2 is more than a double can hold and would be
// infinite without the cap.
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
        // A weight stops at the cap, where the hundred still add up exactly, never at infinity.
        {"a huge weight falls to the cap", 1e300, {-1}, maximumWeight},
        {"just below the cap stops at it", maximumWeight - 1, {-1}, maximumWeight},
        {"wrong again and again at the cap", maximumWeight, {-1, -1, -1, -1}, maximumWeight},
        {"1.7e308 never becomes infinity", 1.7e308, {-1, -1}, maximumWeight},
        {"correct at the cap", maximumWeight, {300}, std::floor((maximumWeight + 300) / 2)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DrillEngine fresh{surroundings()};
        fresh.startUp(QList<double>(poemCount, c.weight));
        ASSERT_FALSE(fresh.startMode(Mode::UpperPhrase, poemPath()).has_value());
        QString wrongs;
        for (int t : c.ticksBeforeEachAnswer) {
            // A wrong answer is marked by -1, which max turns into no ticks at all.
            for (int i = 0; i < std::max(t, 0); ++i)
                fresh.tick();
            // Each wrong answer a text of its own: the same text again is no new mistake.
            wrongs += u'い';
            answerThrough(fresh, t < 0 ? wrongs + u"まちがい"_qs : poem0Answer);
        }
        EXPECT_EQ(fresh.weight()[0], c.result);
    }
}

// All wrong texts given to the card are remembered, not just the last: いいいいい is still a repeat
// after ううううう came between. A repeat is reported to the listeners but leaves the weight as it was.
TEST_F(DrillEngineTest, TheSameWrongTextAgainIsMarkedARepeatForTheListeners)
{
    RunReview listener;
    engine.addAnswerListener(&listener);
    start(500);
    // Two wrong texts, each given twice to the same card; then the card is answered right.
    for (const QString &typed :
         {u"いいいいい"_qs, u"いいいいい"_qs, u"ううううう"_qs, u"いいいいい"_qs, u"ううううう"_qs})
        answerThrough(engine, typed);
    answerThrough(engine, poem0Answer);
    QList<bool> repeats;
    for (const AnswerEvent &e : listener.events())
        repeats.append(e.repeat);
    EXPECT_EQ(repeats, (QList<bool>{false, true, false, true, true, false}));
    // Two mistakes raise the weight twice: 500, 600, 720.
    EXPECT_EQ(listener.events()[4].weightAfter, 720);
}

// A wrong answer and a pass both leave the sums as they were, so draws go on from the old ones
// until a correct answer rebuilds them.
TEST_F(DrillEngineTest, WrongAnswersAndPassesDrawFromTheLastRebuild)
{
    QList<double> weights(poemCount, 0);
    weights[0] = 10;
    weights[1] = 10;
    engine.startUp(weights);
    ASSERT_FALSE(engine.startMode(Mode::UpperPhrase, poemPath()).has_value());
    answerThrough(engine, u"まちがいだ"_qs); // poem 0 now weighs 12, the sums still say 10
    EXPECT_EQ(engine.cumWeight()[0], 10);
    random.fractions = {ScriptedRandom::forDraw(10, 20)};
    answerThrough(engine, QString()); // pass: r = 10 is still poem 0
    EXPECT_EQ(engine.current(), 0);
    // This draw tells old sums from new. With poem 0 still at 10, r = 11 falls to poem 1; had the
    // sums been rebuilt with its new weight of 12, it would be poem 0 again.
    random.fractions = {ScriptedRandom::forDraw(11, 20)};
    engine.Que();
    EXPECT_EQ(engine.current(), 1);
}

// The clock starts at zero for each new question, after a pass as after a correct answer, so the
// rows end in 40, 2 and 5 and not in running totals.
TEST_F(DrillEngineTest, APassedQuestionsTicksStayWithIt)
{
    start(500);
    ticks(40);
    answerThrough(engine, QString());
    EXPECT_TRUE(journal.lines.filter("log pass").first().endsWith(" 40"));
    ticks(2);
    answerThrough(engine, u"まちがいだ"_qs);
    EXPECT_TRUE(journal.lines.filter("log answer").first().endsWith(" 2"));
    answerThrough(engine, poem0Answer);
    ticks(5);
    answerThrough(engine, u"まちがいだ"_qs);
    EXPECT_TRUE(journal.lines.filter("log answer").last().endsWith(" 5"));
}

TEST_F(DrillEngineTest, APassThenAnAnswerChargesOnlyTheAnsweredPoem)
{
    start(500);
    ticks(40);
    // Scripted after start(), which makes a draw of its own, and before the pass that uses it. The
    // sums begin 500, 1000, so r = 600 is poem 1.
    random.fractions = {ScriptedRandom::forDraw(600, 100 * 500)}; // the next question is poem 1
    answerThrough(engine, QString());
    ASSERT_EQ(engine.current(), 1);
    ticks(100);
    answerThrough(engine, u"しものく2"_qs);
    EXPECT_EQ(engine.weight()[1], 300); // (100 + 500) / 2, not (140 + 500) / 2
    EXPECT_EQ(engine.weight()[0], 500); // a pass changes no weight
    EXPECT_TRUE(journal.lines.filter("log answer").first().endsWith(" 100"));
}

// The ticks at the first key are kept through a wrong answer until the card is done: the key at 90
// is reported for both the mistake and the correct answer at 180. The reaction time stays empty
// because the question is not read at a pace.
TEST_F(DrillEngineTest, TheFirstKeystrokeAndTheAnswerTimeReachTheResultLineAndTheListeners)
{
    RunReview listener;
    engine.addAnswerListener(&listener);
    start(500);
    ticks(90);
    EXPECT_TRUE(engine.firstKeystroke());
    ticks(30);
    EXPECT_TRUE(engine.firstKeystroke()); // a later key of the same answer moves nothing
    ticks(60);
    answerThrough(engine, u"まちがいだ"_qs);
    answerThrough(engine, poem0Answer);
    EXPECT_EQ(journal.lines.filter("result 正").last(), u"result 正解！ 1.80秒 - 秋の田の"_qs);
    // Enter on an empty box is no keystroke: the next question's pass has none.
    answerThrough(engine, QString());

    const QList<AnswerEvent> &events = listener.events();
    ASSERT_EQ(events.size(), 3);
    EXPECT_EQ(events[0].result, AnswerResult::Wrong);
    EXPECT_EQ(events[0].firstKeyTicks, 90);
    EXPECT_EQ(events[1].result, AnswerResult::Correct);
    EXPECT_EQ(events[1].ticks, 180);
    EXPECT_EQ(events[1].firstKeyTicks, 90);
    EXPECT_EQ(events[1].reactionTicks, std::nullopt);
    EXPECT_EQ(events[2].result, AnswerResult::Pass);
    EXPECT_EQ(events[2].firstKeyTicks, std::nullopt);
}

// ---- Reading at a pace --------------------------------------------------------------------

// Real upper phrases with kimariji of one to six kana, and where each question length puts the
// deciding kana (spaces counted as the pause they are). The six-sound poem is decided after its
// first space, and its five-character question ends before its deciding kana.
struct ReadPoem
{
    QString kaminoku;
    QString kimariji;
    // A place in the question text counted from 0, with one column for each QuestionLength in enum
    // order. For わたのはら こ the space is 5 and the deciding こ is 6; the five-character question has
    // no こ, so its last character, at 4, decides it.
    int decidingIndex[questionLengthCount]; // フル, ５文字, 決まり字＋１, 決まり字
};
const ReadPoem readPoems[] = {
    {u"むらさめの つゆもまだひぬ まきのはに"_qs, u"む"_qs, {0, 0, 0, 0}},
    {u"あしびきの やまどりのをの しだりをの"_qs, u"あし"_qs, {1, 1, 1, 1}},
    {u"あきのたの かりほのいほの とまをあらみ"_qs, u"あきの"_qs, {2, 2, 2, 2}},
    {u"なにはがた みじかきあしの ふしのまも"_qs, u"なにはが"_qs, {3, 3, 3, 3}},
    {u"よのなかよ みちこそなけれ おもひいる"_qs, u"よのなかよ"_qs, {4, 4, 4, 4}},
    {u"わたのはら こぎいでてみれば ひさかたの"_qs, u"わたのはらこ"_qs, {6, 4, 6, 5}},
};
// The character at index i appears at tick 10 * i, and the first is there from the start.
constexpr int ticksPerKana = 10;

// Adds drills whose question appears one character at a time. In them the answer time and the
// first keystroke are counted from the tick of the deciding kana, not from the start of the
// question.
class ReadingTest : public DrillEngineTest
{
protected:
    // A drill read at a pace whose first question is poem 0, `poem` of the table.
    std::unique_ptr<DrillEngine> readDrill(const ReadPoem &poem, QuestionLength length,
                                           double weight = 500)
    {
        // Writes the poem file again over the one from SetUp, so that poem 0 carries the upper
        // phrase and kimariji under test while its lower phrase stays the same.
        QList<PoemRecord> poems = syntheticPoems();
        poems[0].uta = u"秋の田の"_qs;
        poems[0].kaminoku = poem.kaminoku;
        poems[0].kimariji = poem.kimariji;
        poems[0].shimonoku = u"わがころもでは つゆにぬれつつ"_qs;
        // EXPECT and not ASSERT here, because a fatal assertion needs a function that returns
        // void.
        EXPECT_TRUE(writePoemFile(poemPath(), poems));
        auto drill = std::make_unique<DrillEngine>(surroundings());
        drill->setQuestionLength(length);
        drill->setReadingPace(true);
        drill->setTicksPerKana(ticksPerKana);
        drill->addAnswerListener(&listener);
        drill->startUp(QList<double>(poemCount, weight));
        EXPECT_FALSE(drill->startMode(Mode::UpperPhrase, poemPath()).has_value());
        journal.lines.clear();
        return drill;
    }

    static void run(DrillEngine &drill, qint64 n)
    {
        for (qint64 i = 0; i < n; ++i)
            drill.tick();
    }

    // A member, so that it outlives the drills that are given its address.
    RunReview listener;
};

// Tries every question length with every poem at three moments: one tick before the deciding kana,
// on it and 42 ticks after. For あきの the kana at index 2 is due at tick 20, so the keys fall at 19,
// 20 and 62.
TEST_F(ReadingTest, AKeystrokeBeforeTheDecidingKanaIsOtetsukiAtOrAfterItAReaction)
{
    for (int length = 0; length < questionLengthCount; ++length) {
        for (const ReadPoem &poem : readPoems) {
            const int decidingIndex = poem.decidingIndex[length];
            const qint64 decidingTick = qint64(decidingIndex) * ticksPerKana;
            for (const qint64 offset : {qint64(-1), qint64(0), qint64(42)}) {
                if (decidingTick + offset < 0)
                    continue; // a one-kana question is decided as it appears
                SCOPED_TRACE(QStringLiteral("%1, %2, keystroke %3 ticks after the deciding kana")
                                 .arg(questionLengthName(QuestionLength(length)), poem.kimariji)
                                 .arg(offset)
                                 .toStdString());
                // Assigned in place, so events of the last round are gone before the new drill
                // reports to the same object.
                listener = RunReview();
                std::unique_ptr<DrillEngine> drill = readDrill(poem, QuestionLength(length));
                const QString question = drill->questionText()[0];
                run(*drill, decidingTick + offset);
                // The deciding kana shows at its tick, not one tick before.
                EXPECT_EQ(view.shown,
                          offset < 0 ? question.left(decidingIndex)
                                     : question.left(decidingIndex + 1 + offset / ticksPerKana));
                const bool counted = drill->firstKeystroke();
                if (offset < 0) {
                    EXPECT_FALSE(counted);
                    // The caption counts the question at its first answer, お手つき too.
                    EXPECT_EQ(journal.lines.mid(journal.lines.size() - 4),
                              (QStringList{"result お手つき！", "beep 350 400", "clear answer",
                                           "caption ミロカサ - 0 / 1問"}));
                    // A keystroke that comes too early costs as much as a wrong answer, 500 to
                    // 600, but it writes no log row.
                    EXPECT_EQ(drill->weight()[0], 600);
                    ASSERT_EQ(listener.events().size(), 1);
                    EXPECT_EQ(listener.events()[0].result, AnswerResult::Otetsuki);
                    EXPECT_TRUE(journal.lines.filter("log ").isEmpty());
                    // The reading goes on, and a keystroke once it is decided counts.
                    run(*drill, 1);
                    // One tick more brings the deciding kana. The early key was not kept as the
                    // first keystroke, so this one counts, at 0 ticks.
                    EXPECT_TRUE(drill->firstKeystroke());
                    EXPECT_EQ(drill->firstKeyTicks(), 0);
                    continue;
                }
                EXPECT_TRUE(counted);
                EXPECT_EQ(drill->firstKeyTicks(), offset);
                // Brings the clock to 180 ticks after the deciding kana whatever the offset, so
                // the answer time is always 1.80秒 and only the reaction differs.
                run(*drill, 180 - offset);
                answerThrough(*drill, poem0Answer);
                // Padded to two digits, so 0 ticks read 0.00 and 42 read 0.42.
                const QString reaction = QStringLiteral("0.%1").arg(offset, 2, 10, QChar(u'0'));
                EXPECT_EQ(
                    journal.lines.filter("result 正").value(0),
                    QStringLiteral("result 正解！ 反応 %1秒 ／ 1.80秒 - 秋の田の").arg(reaction));
                EXPECT_EQ(journal.lines.filter("log answer").value(0).section(u' ', -1), "180");
                // The answer shows the whole question, split just after the deciding kana, even if
                // the reading had not reached its end.
                EXPECT_EQ(
                    journal.lines.filter("decided ").value(0),
                    QStringLiteral("decided %1 %2")
                        .arg(question.left(decidingIndex + 1), question.mid(decidingIndex + 1)));
                ASSERT_EQ(listener.events().size(), 1);
                EXPECT_EQ(listener.events()[0].reactionTicks, offset);
                EXPECT_EQ(listener.events()[0].ticks, 180);
            }
        }
    }
}

// The question is decided at tick 20 and no tick passes here, so all three keys are too early. The
// first takes the weight from one below the cap to the cap, and the other two must leave it there.
TEST_F(ReadingTest, OtetsukiRaisesAWeightNoFurtherThanTheCap)
{
    std::unique_ptr<DrillEngine> drill =
        readDrill(readPoems[2], QuestionLength::Full, maximumWeight - 1);
    for (int key = 0; key < 3; ++key)
        EXPECT_FALSE(drill->firstKeystroke());
    EXPECT_EQ(drill->weight()[0], maximumWeight);
}

TEST_F(ReadingTest, TheRevealShowsKanaByKanaAndStopsAtTheEnd)
{
    std::unique_ptr<DrillEngine> drill = readDrill(readPoems[5], QuestionLength::KimarijiPlusOne);
    // The seven characters are complete at tick 60. The other 140 ticks must add no line, and the
    // first わ is missing because readDrill clears the journal after it was shown.
    run(*drill, 200);
    // One kana a pace, a space as a pause of one, and nothing more once the question is whole.
    EXPECT_EQ(journal.lines, (QStringList{"question 0 わた", "question 0 わたの",
                                          "question 0 わたのは", "question 0 わたのはら",
                                          "question 0 わたのはら ", "question 0 わたのはら こ"}));
    // A pass shows the whole question with its kimariji marked, then reads the next one.
    journal.lines.clear();
    // The marked part reaches the end of the question, so nothing follows the last space of the
    // "decided" line. The next question starts over from its first kana.
    answerThrough(*drill, QString());
    EXPECT_EQ(journal.lines.first(), "decided わたのはら こ ");
    EXPECT_EQ(journal.lines.last(), "question 0 わ");
}

// The pace setting is on, yet the whole phrase is there at once, no reading exists and a key at
// tick 0 is accepted instead of being an お手つき.
TEST_F(ReadingTest, TheLowerPhraseModeIsNeverRead)
{

    DrillEngine lower{surroundings()};
    lower.setReadingPace(true);
    lower.startUp(QList<double>(poemCount, 500));
    ASSERT_FALSE(lower.startMode(Mode::LowerPhrase, poemPath()).has_value());
    EXPECT_EQ(view.shown, u"わがころもではつゆにぬれつつ"_qs);
    EXPECT_FALSE(lower.reading().has_value());
    EXPECT_TRUE(lower.firstKeystroke());
}

// The two phrases change places: the lower one is asked without its space but with は unchanged,
// and the upper one is the answer a pass shows. The question checked is the one opened after the
// pass, poem 0 again.
TEST_F(DrillEngineTest, TheLowerPhraseModeAsksTheLowerPhraseWithoutSpaces)
{
    start(500, Mode::LowerPhrase);
    answerThrough(engine, QString());
    EXPECT_EQ(view.shown, u"わがころもではつゆにぬれつつ"_qs);
    EXPECT_EQ(journal.lines.first(), "result パス！ - かみ の く1");
}

// A reset rebuilds the sums itself, unlike a wrong answer, so the next draw cannot use the old
// weights. It needs no drill to have been started.
TEST_F(DrillEngineTest, AResetSetsWeightsSavedScoresAndSumsAtOnce)
{
    QList<double> saved(poemCount, 10);
    saved[0] = 500;
    engine.startUp(saved);
    engine.resetScores();
    EXPECT_EQ(engine.weight(), QList<double>(poemCount, unplayedWeight));
    EXPECT_EQ(engine.savedScore(), QList<double>(poemCount, unplayedWeight));
    EXPECT_EQ(engine.totalWeight(), poemCount * unplayedWeight);
    EXPECT_EQ(engine.cumWeight().first(), unplayedWeight);
    EXPECT_EQ(engine.cumWeight().last(), poemCount * unplayedWeight);
}

TEST_F(DrillEngineTest, AMegabyteAnswerIsJudgedWrongWithoutAHang)
{
    start(500);
    QString paste;
    // Counts UTF-16 units, so the text has at least 1048576 of them.
    while (paste.size() < 1 << 20)
        paste += u"はなのいろは うつりにけりな いたづらに わがみよにふる ながめせしまに"_qs;
    answerThrough(engine, paste);
    EXPECT_EQ(journal.lines.value(1), u"result 不正解！ 「な」から違います 正解："_qs + poem0Kana);
    EXPECT_EQ(engine.weight()[0], 600);
    // Each replacement that runs into its limit says so once; at most one per rule.
    EXPECT_GE(notifier.messages.size(), 1);
    EXPECT_LE(notifier.messages.size(), 17);
}

} // namespace
