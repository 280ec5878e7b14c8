// SPDX-License-Identifier: GPL-3.0-or-later
// The run of 決まり字変化 as a screen goes through it, on a clock that moves only when told: its
// stages in order, the ticks counted only while a question is open, and each run that ends told
// once, whether every card was read, やめる was pressed or the window closed.

#include "drill/match/kimarijirun.h"

#include "drill/match/kimarijitexts.h"

#include "fakeclock.h"
#include "qstringprinter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The path starts from the source tree, so the working directory does not matter. A gtest ASSERT
// cannot stand in a function that returns a value, so a failed read is only recorded and whatever
// was read is returned.
QList<PoemRecord> committedPoems()
{
    PoemFileContents read = readPoemFile(QStringLiteral(MIROKASA_SOURCE_DIR "/data/100all.dat"));
    EXPECT_FALSE(read.error.has_value());
    return read.poems;
}

// Words rather than numbers, so that a failed comparison prints the stage it found. The switch has
// no default, which lets a compiler warn when a stage is added; the question mark is for a value
// outside the enum.
const char *stageName(KimarijiRun::Stage stage)
{
    switch (stage) {
    case KimarijiRun::Stage::Start:
        return "start";
    case KimarijiRun::Stage::Asking:
        return "asking";
    case KimarijiRun::Stage::Judged:
        return "judged";
    case KimarijiRun::Stage::Over:
        return "over";
    }
    return "?";
}

// The clock is declared before the run, because the run takes it when it is made and must not
// outlive it.
class KimarijiRunTest : public ::testing::Test
{
protected:
    // Results are appended rather than overwritten, so a test can see from the size of the list
    // that a run was told twice or not at all.
    KimarijiRunTest()
    {
        run.onOver = [this](const KimarijiRunResults &results) { ended.append(results); };
    }

    std::string stage() const { return stageName(run.stage()); }
    // The timer is found by its name in the fake clock, so this name has to stay the one the run
    // gives its timer.
    bool ticking() const { return clock.timer("kimarijiTickTimer")->isActive(); }

    // Not free to change: the test of the field needs a first read that changes a kimariji, and
    // this seed gives one.
    static constexpr quint64 seed = 20261224;
    const KimarijiDrill::Options typed{false, ChangeAnswerLevel::Typed};
    FakeClock clock;
    KimarijiRun run{committedPoems(), clock};
    QList<KimarijiRunResults> ended;
};

TEST_F(KimarijiRunTest, EveryTransitionInItsOrder)
{
    // One row acts on the run and then gives the stage, the ticks and the timer's state expected
    // after it. The rows share one run, so each starts where the row before left off, and a row
    // put in between can change what the later ones must expect.
    struct Step
    {
        const char *name;
        std::function<void()> act;
        std::string stage;
        qint64 ticks;
        bool ticking;
    };
    // A tick is 10 ms and only whole ones count: 35 ms give 3, 20 ms give 2. An empty text is a
    // valid typed answer and leads to the judgement. The ticks go back to 0 with the next card or
    // a new start, but reset() leaves them, hence the 2 still there at the start stage.
    const Step steps[] = {
        {"made", [] {}, "start", 0, false},
        {"no answer before a start", [this] { EXPECT_FALSE(run.answerTyped(u"う"_qs)); }, "start",
         0, false},
        {"no next before a start", [this] { EXPECT_FALSE(run.next()); }, "start", 0, false},
        {"no stop before a start", [this] { EXPECT_FALSE(run.stop()); }, "start", 0, false},
        {"started: the first card read", [this] { EXPECT_TRUE(run.start(seed, typed)); }, "asking",
         0, true},
        {"a second start is refused", [this] { EXPECT_FALSE(run.start(seed + 1, typed)); },
         "asking", 0, true},
        {"35 ms thinking", [this] { clock.advance(35); }, "asking", 3, true},
        {"an answer of another level", [this] { EXPECT_FALSE(run.answerCount(0)); }, "asking", 3,
         true},
        {"answered", [this] { EXPECT_TRUE(run.answerTyped(QString())); }, "judged", 3, false},
        {"no time counts on the judgement", [this] { clock.advance(500); }, "judged", 3, false},
        {"no second answer", [this] { EXPECT_FALSE(run.answerTyped(QString())); }, "judged", 3,
         false},
        {"the next card read", [this] { EXPECT_TRUE(run.next()); }, "asking", 0, true},
        {"no next before the answer", [this] { EXPECT_FALSE(run.next()); }, "asking", 0, true},
        {"20 ms", [this] { clock.advance(20); }, "asking", 2, true},
        {"stopped while asking", [this] { EXPECT_TRUE(run.stop()); }, "over", 2, false},
        {"stopped once only", [this] { EXPECT_FALSE(run.stop()); }, "over", 2, false},
        {"no time counts when over", [this] { clock.advance(100); }, "over", 2, false},
        {"back to the start", [this] { run.reset(); }, "start", 2, false},
        {"started again", [this] { EXPECT_TRUE(run.start(seed, typed)); }, "asking", 0, true},
        {"answered again", [this] { EXPECT_TRUE(run.answerTyped(QString())); }, "judged", 0, false},
        {"stopped on the judgement", [this] { EXPECT_TRUE(run.stop()); }, "over", 0, false},
    };
    // The checks do not stop the test, so one wrong row still lets the later ones run; the trace
    // says which row failed.
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(stage(), step.stage);
        EXPECT_EQ(run.ticks(), step.ticks);
        EXPECT_EQ(ticking(), step.ticking);
    }
    // Each run told once when it ended, with what was answered: one read and the 3 ticks of its
    // answer, then one read of no time. The question open at やめる is not counted.
    ASSERT_EQ(ended.size(), 2);
    // Still the first seed: the refused second start, with seed + 1, left the run as it was.
    EXPECT_EQ(ended[0].seed, seed);
    EXPECT_EQ(ended[0].reads, 1);
    // The 2 ticks of the question open at the stop are left out, otherwise this would be 5.
    EXPECT_EQ(ended[0].ticks, 3);
    EXPECT_FALSE(ended[0].complete());
    EXPECT_EQ(ended[1].reads, 1);
    EXPECT_EQ(ended[1].ticks, 0);
    EXPECT_EQ(run.seed(), seed);
}

TEST_F(KimarijiRunTest, AWholeMatchEndsByItselfAfterTheLastCard)
{
    ASSERT_TRUE(run.start(seed, {false, ChangeAnswerLevel::Count}));
    int reads = 0;
    // The stage ends the loop, not a count of cards, so the hundred below is found and not
    // assumed.
    while (run.stage() == KimarijiRun::Stage::Asking) {
        ++reads;
        // One tick for each card, which makes the 100 ticks expected at the end.
        clock.advance(10);
        // The count comes from the read itself, so each answer is right, also where nothing
        // changed and the count is 0.
        ASSERT_TRUE(run.answerCount(int(run.read()->changes.size())));
        EXPECT_TRUE(run.judgement()->right());
        // After the last card this still returns true, but it leads to the end of the run instead
        // of another question.
        ASSERT_TRUE(run.next());
    }
    EXPECT_EQ(stage(), "over");
    EXPECT_EQ(reads, 100);
    EXPECT_FALSE(ticking());
    ASSERT_EQ(ended.size(), 1);
    EXPECT_TRUE(ended[0].complete());
    EXPECT_EQ(ended[0].ticks, 100);
    EXPECT_EQ(ended[0].missed + ended[0].mistaken, 0);
}

TEST_F(KimarijiRunTest, TheFieldShowsTheKimarijiBeforeTheReadUntilItIsJudged)
{
    ASSERT_TRUE(run.start(seed, typed));
    // The first read of this seed changes a kimariji.
    ASSERT_FALSE(run.read()->changes.isEmpty());
    // A copy, so the texts before and after stay at hand once the answer has been judged.
    const KimarijiChange change = run.read()->changes[0];
    EXPECT_EQ(run.shownKimariji().value(change.poem), change.before);
    // The card being read keeps its kimariji on the field until the judgement, and has none after
    // it.
    EXPECT_FALSE(run.shownKimariji().value(run.read()->poem).isEmpty());
    // Typed as it sounds or as printed, the line parted here.
    ASSERT_TRUE(run.answerTyped(change.after + u"　"_qs));
    // Just one change was typed, so one is caught whatever else this read changed. The full-width
    // space at the end did not spoil the match.
    EXPECT_EQ(run.judgement()->caught, 1);
    EXPECT_EQ(run.shownKimariji().value(change.poem), change.after);
    EXPECT_TRUE(run.shownKimariji().value(run.read()->poem).isEmpty());
    // Made after the judgement, when the shown kimariji are already the new ones; the old one in
    // the text has to come from the other arguments.
    const QString text = judgementText(*run.judgement(), *run.read(), ChangeAnswerLevel::Typed,
                                       run.shownKimariji(), run.poems());
    EXPECT_TRUE(text.contains(change.before + u" → "_qs + change.after)) << text.toStdString();
}

TEST(KimarijiTexts, TheRuleSaysTheExampleAndTheLastCard)
{
    const QString rule = kimarijiRuleText();
    // A single line break: the rule is laid out on two lines.
    EXPECT_EQ(rule.count(u'\n'), 1);
    EXPECT_TRUE(rule.contains(u"65番"_qs));
    EXPECT_TRUE(rule.contains(u"74番"_qs));
    EXPECT_TRUE(rule.contains(u"うか → う"_qs));
    EXPECT_TRUE(rule.contains(u"最後の一枚"_qs));
    EXPECT_TRUE(rule.contains(u"変化には数えません"_qs));
    EXPECT_EQ(changeLevelName(ChangeAnswerLevel::Count), u"枚数だけ"_qs);
}

} // namespace
