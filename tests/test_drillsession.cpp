// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/session/drillsession.h"

#include "drill/session/session.h"
#include "drill/sets/drillset.h"

#include "drillfakes.h"
#include "fakeclock.h"
#include "poemfixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Poem 0 of the synthetic set; read at a pace, its kimariji かみ is decided 29 ticks on.
const QString poem0Answer = u"しものく1"_qs;
// At 10 ms a tick this is 290 ms. A drill read at a pace is still reading at 280 ms and takes
// answers from 290 ms on, which the tests probe with a last step of 10 ms.
constexpr int decidingMilliseconds = 29 * DrillSession::tickMilliseconds;

// Keeps the name of every state the session reports, in order and without merging repeats, so a
// state reported twice in a row shows up as a difference from the expected list. Of the hold
// reasons it keeps the latest set.
class StateRecorder : public DrillStateView
{
public:
    void showState(DrillState state, HoldReasons holds) override
    {
        shown.append(drillStateName(state));
        lastHolds = holds;
    }
    QStringList shown;
    HoldReasons lastHolds;
};

// Runs a whole session on a clock that the test moves by hand, so each timer fires at an exact
// millisecond and no test waits in real time. The engine's output lands in the journal that the
// tests read.
class DrillSessionTest : public ::testing::Test, protected FakeSurroundings
{
protected:
    // The poem file is written afresh into the temporary directory, and all hundred poems get the
    // same weight of 500. Starting up here leaves the session on its start panel, where each test
    // begins.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(writePoemFile(dir.filePath("100all.dat"), syntheticPoems()));
        session.startUp(QList<double>(poemCount, 500));
    }

    // The pace is set before the mode starts because the first question opens inside startMode(),
    // either being read or ready for an answer. Clearing the journal afterwards lets logRows()
    // count from zero for the drill.
    void startDrill(bool reading = false)
    {
        session.engine().setReadingPace(reading);
        ASSERT_FALSE(session.startMode(Mode::UpperPhrase, dir.filePath("100all.dat")));
        journal.lines.clear();
    }

    QString state() const { return drillStateName(session.state()); }
    qint64 ticks() const { return session.engine().ticks(); }
    // Types `text` as the window hands it over: each key asked for, then Enter.
    void answer(const QString &text)
    {
        // The result for each typing key is ignored; what matters is that the session sees the
        // key. The Enter below decides whether the text is judged. An empty text sends no typing
        // key, just Enter, and counts as a pass.
        for (int i = 0; i < text.size(); ++i)
            session.admitKey(KeyKind::Typing);
        if (session.admitKey(KeyKind::Enter))
            session.enter(text);
    }
    // Finds the rows by the text "log " anywhere in a journal line. The tests compare this count
    // before and after an action to show that nothing was judged.
    int logRows() const { return int(journal.lines.filter(QStringLiteral("log ")).size()); }

    QTemporaryDir dir;
    // Its random source always draws poem 0.
    FakeClock clock;
    StateRecorder states;
    // Declared last because it is built from the surroundings, the clock and the recorder. Members
    // are destroyed in reverse order, so the session goes before the things it refers to.
    DrillSession session{surroundings(), clock, states};
};

// Walks one session through its states as a single story. Each step starts from the state and the
// clock the step before it left behind, so steps can't be reordered or dropped without reworking
// the ones that follow.
TEST_F(DrillSessionTest, EveryTransitionInItsOrder)
{
    struct Step
    {
        const char *name;
        std::function<void()> act;
        QString state;
    };
    // The times in the table come in pairs around each limit. A wrong answer's tone holds the
    // feedback for 400 ms (399, then 1). A correct answer takes 550 ms of tones plus a pause of
    // 1000 ms (1549, then 1). A pass has no tone, just the pause.
    const Step steps[] = {
        {"loaded", [] {}, u"開始画面"_qs},
        {"the ranking shown", [this] { EXPECT_TRUE(session.showRanking()); }, u"順位表示中"_qs},
        {"and closed", [this] { session.closeRanking(); }, u"開始画面"_qs},
        {"a mode read at a pace", [this] { startDrill(true); }, u"読み上げ中"_qs},
        {"a tick before the deciding kana", [this] { clock.advance(decidingMilliseconds - 10); },
         u"読み上げ中"_qs},
        {"the deciding kana", [this] { clock.advance(10); }, u"出題中"_qs},
        {"no ranking during a drill", [this] { EXPECT_FALSE(session.showRanking()); },
         u"出題中"_qs},
        {"a wrong answer", [this] { answer(u"まちがいです"_qs); }, u"判定表示中"_qs},
        {"its tone still sounds", [this] { clock.advance(399); }, u"判定表示中"_qs},
        {"the same question again", [this] { clock.advance(1); }, u"出題中"_qs},
        {"a dialog over it", [this] { session.hold(HoldReason::Dialog); }, u"一時停止中"_qs},
        {"and gone", [this] { session.release(HoldReason::Dialog); }, u"出題中"_qs},
        {"a correct answer", [this] { answer(poem0Answer); }, u"判定表示中"_qs},
        {"tones and pause", [this] { clock.advance(550 + 999); }, u"判定表示中"_qs},
        {"the next question is read", [this] { clock.advance(1); }, u"読み上げ中"_qs},
        {"a key before the deciding kana: お手つき", [this] { session.admitKey(KeyKind::Typing); },
         u"判定表示中"_qs},
        {"the reading goes on after its tone", [this] { clock.advance(400); }, u"読み上げ中"_qs},
        {"a pass during the reading", [this] { answer(QString()); }, u"判定表示中"_qs},
        {"the pause", [this] { clock.advance(1000); }, u"読み上げ中"_qs},
        {"the review over the question", [this] { session.hold(HoldReason::Review); },
         u"一時停止中"_qs},
        {"closed again", [this] { session.release(HoldReason::Review); }, u"読み上げ中"_qs},
        {"the drill ended", [this] { session.returnToStartPanel(); }, u"開始画面"_qs},
        {"the window closed", [this] { session.close(); }, u"終了"_qs},
    };
    // Starts with the start panel, because the recorder was already told of it during SetUp(),
    // before the first step runs.
    QStringList expected{u"開始画面"_qs};
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(state(), step.state);
        // A step that leaves the state as it was adds nothing, such as the refused ranking during
        // a question. The comparison at the end therefore also fails if the session reports a
        // state it was already in.
        if (expected.last() != step.state)
            expected.append(step.state);
    }
    // The view was told of every change, once each.
    EXPECT_EQ(states.shown, expected);
}

// Keys pressed while a result is on show must not leak into the next question, neither as typed
// text nor as a first key, time or judgement.
TEST_F(DrillSessionTest, FeedbackDropsEveryKeyAndTheNextQuestionOpensUntouched)
{
    startDrill();
    clock.advance(1000);
    answer(poem0Answer);
    ASSERT_EQ(state(), u"判定表示中"_qs);
    // Taken after the correct answer, so its own row is already counted and any later rise would
    // come from the keys and Enters that should be dropped.
    const int rows = logRows();
    for (const KeyKind kind : {KeyKind::Typing, KeyKind::Enter, KeyKind::Editing}) {
        SCOPED_TRACE(int(kind));
        EXPECT_FALSE(session.admitKey(kind));
        clock.advance(100);
    }
    // An Enter that got through some other way judges nothing either.
    session.enter(poem0Answer);
    session.enter(QString());
    EXPECT_EQ(logRows(), rows);
    EXPECT_EQ(state(), u"判定表示中"_qs);

    // The loop above already used 3 × 100 ms of the feedback, so 1250 ms remain of the 1550 ms of
    // tones and pause. This lands exactly on the opening of the next question.
    clock.advance(550 + 1000 - 300);
    ASSERT_EQ(state(), u"出題中"_qs);
    // The next question starts with its box emptied, no first key and no time.
    EXPECT_TRUE(journal.lines.contains("clear answer"));
    EXPECT_FALSE(session.engine().firstKeyTicks().has_value());
    EXPECT_EQ(ticks(), 0);
    // One for the question answered and one for the question just opened. A count of 3 would mean
    // that a dropped key or Enter had drawn a further question.
    EXPECT_EQ(session.engine().askedCount(), 2);
    EXPECT_TRUE(session.admitKey(KeyKind::Typing));
}

// 120 ms before the answer make 12 ticks, and the 400 ms of the wrong answer's tone add none. The
// question then goes on from 12 instead of starting over, since it is still the same question.
TEST_F(DrillSessionTest, NoTickCountsDuringFeedbackAndThePauseIsAParameter)
{
    startDrill();
    clock.advance(120);
    answer(u"まちがいです"_qs);
    clock.advance(400);
    EXPECT_EQ(ticks(), 12);

    // The new pause is set while a question is open and already holds for the next feedback: 550
    // ms of tones and 3000 ms of pause, so 3549 ms is still feedback and 3550 ms is the next
    // question.
    session.setPauseMilliseconds(3000);
    answer(poem0Answer);
    clock.advance(550 + 2999);
    EXPECT_EQ(state(), u"判定表示中"_qs);
    clock.advance(1);
    EXPECT_EQ(state(), u"出題中"_qs);
    EXPECT_EQ(ticks(), 0);
}

// Each case brings a new session into one state and closes it there. Afterwards time passes and
// keys, an Enter and the ranking are tried, and none of them may have an effect.
TEST_F(DrillSessionTest, ACloseInEveryStateStopsEverythingAtOnce)
{
    const QString poems = dir.filePath("100all.dat");
    // Takes the session as a parameter because the cases run on sessions of their own, not on the
    // fixture's, which startDrill() would use.
    const auto drill = [poems](DrillSession &s, bool reading) {
        s.engine().setReadingPace(reading);
        ASSERT_FALSE(s.startMode(Mode::UpperPhrase, poems));
    };
    struct Case
    {
        QString state;
        std::function<void(DrillSession &)> reach;
    };
    const Case cases[] = {
        {u"開始画面"_qs, [](DrillSession &) {}},
        {u"順位表示中"_qs, [](DrillSession &s) { s.showRanking(); }},
        {u"読み上げ中"_qs, [&](DrillSession &s) { drill(s, true); }},
        {u"出題中"_qs, [&](DrillSession &s) { drill(s, false); }},
        {u"判定表示中"_qs,
         [&](DrillSession &s) {
             drill(s, false);
             s.enter(poem0Answer);
         }},
        {u"一時停止中"_qs,
         [&](DrillSession &s) {
             drill(s, false);
             s.hold(HoldReason::Menu);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state.toStdString());
        // A clock for each case, so the timers looked up by name below belong to this session and
        // not to the fixture's or to an earlier case's.
        FakeClock ownClock;
        DrillSession fresh{surroundings(), ownClock, states};
        fresh.startUp(QList<double>(poemCount, 500));
        c.reach(fresh);
        ASSERT_EQ(drillStateName(fresh.state()), c.state);
        const int asked = fresh.engine().askedCount();
        const qint64 before = fresh.engine().ticks();
        // Cleared before the close and not after it, so the empty journal expected at the end
        // covers what close() itself does as well as the time that follows.
        journal.lines.clear();
        fresh.close();
        EXPECT_EQ(fresh.state(), DrillState::Closed);
        for (const char *name : {"Timer1", "feedbackTimer", "idleTimer"})
            EXPECT_FALSE(ownClock.timer(name)->isActive()) << name;
        // Five seconds outlast the 1550 ms of feedback, so a question still due would be drawn by
        // now. They are shorter than the idle minute, which is why the idle timer is checked
        // directly above.
        ownClock.advance(5000);
        // No next question is drawn, no tick counted, no key taken, nothing judged.
        EXPECT_EQ(fresh.engine().askedCount(), asked);
        EXPECT_EQ(fresh.engine().ticks(), before);
        EXPECT_FALSE(fresh.admitKey(KeyKind::Typing));
        fresh.enter(poem0Answer);
        EXPECT_FALSE(fresh.showRanking());
        EXPECT_EQ(journal.lines, QStringList());
    }
}

// All five reasons run on the same question, which keeps its time from one hold to the next. Each
// round adds 100 ms of open time, or 10 ticks, and the 5000 ms under the hold add nothing.
TEST_F(DrillSessionTest, EveryKindOfHoldHoldsTheClockAndTheKeys)
{
    const HoldReason reasons[] = {HoldReason::Dialog, HoldReason::Menu, HoldReason::Review,
                                  HoldReason::FocusAway, HoldReason::Idle};
    startDrill();
    qint64 expected = 0;
    for (const HoldReason reason : reasons) {
        SCOPED_TRACE(int(reason));
        clock.advance(100);
        expected += 10;
        session.hold(reason);
        EXPECT_EQ(state(), u"一時停止中"_qs);
        clock.advance(5000);
        EXPECT_EQ(ticks(), expected);
        // A key on an idle question wakes it; the idle rule has a test of its own.
        if (reason != HoldReason::Idle) {
            EXPECT_FALSE(session.admitKey(KeyKind::Typing));
            session.enter(poem0Answer);
            EXPECT_EQ(logRows(), 0);
        }
        session.release(reason);
        EXPECT_EQ(state(), u"出題中"_qs);
    }
    // Two at once: the question waits until both are gone.
    session.hold(HoldReason::Dialog);
    session.hold(HoldReason::FocusAway);
    session.release(HoldReason::Dialog);
    clock.advance(1000);
    EXPECT_EQ(ticks(), expected);
    session.release(HoldReason::FocusAway);
    clock.advance(30);
    // Five rounds gave 50 ticks. The second during which one of the two holds was still in place
    // added none, and the last 30 ms add 3, making 53.
    EXPECT_EQ(ticks(), expected + 3);
}

TEST_F(DrillSessionTest, AMinuteWithoutAKeyHoldsTheQuestionUntilAKeyWakesIt)
{
    startDrill();
    clock.advance(30 * 1000);
    EXPECT_TRUE(session.admitKey(KeyKind::Editing)); // any key starts the minute anew
    // The minute counts from the Editing key at 30 seconds and not from the opening of the
    // question. One millisecond short of it the question is still open, although 90 seconds have
    // nearly passed.
    clock.advance(DrillSession::idleMilliseconds - 1);
    EXPECT_EQ(state(), u"出題中"_qs);
    clock.advance(1);
    EXPECT_EQ(state(), u"一時停止中"_qs);
    EXPECT_TRUE(states.lastHolds.has(HoldReason::Idle));
    // The held stretch began at the last key: the minute without one is not counted.
    const qint64 held = ticks();
    // The clock had run for 90 seconds when the hold came, but the ticks are back at the 3000 they
    // had at the last key.
    EXPECT_EQ(held, 30 * 1000 / 10);
    clock.advance(5 * 60 * 1000);
    EXPECT_EQ(ticks(), held);

    // The waking key is only that: nothing typed, nothing judged.
    EXPECT_FALSE(session.admitKey(KeyKind::Enter));
    EXPECT_EQ(state(), u"出題中"_qs);
    EXPECT_EQ(logRows(), 0);
    // After waking, the count goes on from the stored value: 3000 and then 10 more for these 100
    // ms.
    clock.advance(100);
    EXPECT_EQ(ticks(), held + 10);

    // Feedback and a question held otherwise never idle.
    session.hold(HoldReason::Review);
    // Twice the idle time under another hold must not add Idle as a second reason. Otherwise
    // closing the review would leave the question paused until a key woke it.
    clock.advance(2 * DrillSession::idleMilliseconds);
    EXPECT_FALSE(session.holds().has(HoldReason::Idle));
    session.release(HoldReason::Review);
    answer(u"まちがいです"_qs);
    // Asks for the idle hold directly while the feedback of a wrong answer is showing. The session
    // ignores the request, so the reason is not in the set afterwards.
    session.hold(HoldReason::Idle);
    EXPECT_FALSE(session.holds().has(HoldReason::Idle));
}

// Follows an idle hold through to the booked answer: its ticks, its reaction time and the new
// weight must all leave out the idle minute and the time spent held.
TEST_F(DrillSessionTest, TheIdleMinuteIsNoAnsweringTime)
{
    struct Case
    {
        const char *name;
        bool reading;
        int keyAfter;  ///< ms after the question could be answered; -1 for no key
        int wakeAfter; ///< ms after the hold began
        int answerAfter;
        qint64 ticks; ///< the answer's time as booked
        std::optional<qint64> reaction;
    };
    const int idle = DrillSession::idleMilliseconds;
    // In the second case the key comes at 30 s, which is 3000 ticks. The minute and the 5 s held
    // are left out, and the 2000 ms after waking add 200, giving 3200. The third case counts from
    // the deciding kana, so its 560 ms are 56 ticks both as time and as reaction.
    const Case cases[] = {
        {"no key at all: from the question's opening", false, -1, 10 * 1000, 1230, 123, {}},
        {"a key, then a minute: from the last key", false, 30 * 1000, 5000, 2000, 3200, {}},
        {"read at a pace: from the deciding kana", true, -1, 10 * 1000, 560, 56, 56},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The case before ends in the feedback of its correct answer, so the session goes back to
        // the start panel before a new drill is started. In the first case it is there already.
        session.returnToStartPanel();
        startDrill(c.reading);
        if (c.reading)
            clock.advance(decidingMilliseconds);
        ASSERT_EQ(state(), u"出題中"_qs);
        if (c.keyAfter >= 0) {
            clock.advance(c.keyAfter);
            EXPECT_TRUE(session.admitKey(KeyKind::Editing));
        }
        clock.advance(idle);
        ASSERT_EQ(state(), u"一時停止中"_qs);
        clock.advance(c.wakeAfter);
        EXPECT_FALSE(session.admitKey(KeyKind::Editing)); // wakes, and is dropped
        clock.advance(c.answerAfter);
        answer(poem0Answer);
        ASSERT_FALSE(session.session().answers.isEmpty());
        const AnswerEvent &booked = session.session().answers.last();
        EXPECT_EQ(booked.result, AnswerResult::Correct);
        EXPECT_EQ(booked.ticks, c.ticks);
        EXPECT_EQ(booked.reactionTicks, c.reaction);
        // The weight averages the answer's own time, not the minute.
        EXPECT_EQ(booked.weightAfter, std::floor((booked.weightBefore + c.ticks) / 2.0));
    }
}

} // namespace

namespace {

// Records what the session tells of sessions besides the states.
class SessionRecorder : public StateRecorder
{
public:
    // Stores a copy, so an entry keeps the session as it was when reported, whatever the running
    // session does to its own data later.
    void sessionStarted(const Session &session) override { started.append(session); }
    void sessionEnded(const Session &session) override { ended.append(session); }
    QList<Session> started;
    QList<Session> ended;
};

// Works like the fixture above but on a set of three cards, few enough to play a whole pass to its
// end. The recorder also notes when sessions start and end.
class PassSessionTest : public ::testing::Test, protected FakeSurroundings
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(writePoemFile(poems(), syntheticPoems()));
        // A set of three: poems 1 to 3; the draw always takes the first card left.
        session.engine().setDrillSet({{DrillSet::numberRange(1, 3)}}, 10);
        session.startUp(QList<double>(poemCount, 500));
    }
    QString poems() const { return dir.filePath("100all.dat"); }
    QString state() const { return drillStateName(session.state()); }
    // Takes the poem's index, which counts from 0, while the synthetic phrases count from 1: index
    // 0 gives しものく1.
    static QString answerOf(int poem) { return u"しものく"_qs + QString::number(poem + 1); }
    void answer(const QString &text)
    {
        for (int i = 0; i < text.size(); ++i)
            session.admitKey(KeyKind::Typing);
        if (session.admitKey(KeyKind::Enter))
            session.enter(text);
    }
    // Answers the card on screen right after `milliseconds`, and waits out the feedback.
    void answerRight(int milliseconds)
    {
        // The card is read from the engine after the wait and before the answer, while it is still
        // the one on screen. The last advance covers tones and pause exactly, so the call returns
        // on the next question or on the results. It relies on the next question coming without an
        // Enter.
        clock.advance(milliseconds);
        answer(answerOf(session.engine().current()));
        clock.advance(550 + session.pauseMilliseconds());
    }

    QTemporaryDir dir;
    FakeClock clock;
    SessionRecorder states;
    DrillSession session{surroundings(), clock, states};
};

// Plays three cards from start to results and checks what is reported at both ends, then starts
// the same pass again from the results.
TEST_F(PassSessionTest, APassAsksEachCardOnceAndEndsOnItsResults)
{
    ASSERT_FALSE(session.startPass(Mode::UpperPhrase, poems(), PassSettings{}));
    ASSERT_EQ(states.started.size(), 1);
    EXPECT_EQ(states.started[0].kind, SessionKind::Pass);
    EXPECT_EQ(states.started[0].planned, 3);
    EXPECT_EQ(states.started[0].setKey, DrillSet::numberRange(1, 3).key());
    QList<int> asked;
    for (const int milliseconds : {1200, 800, 2500}) {
        ASSERT_EQ(state(), u"出題中"_qs);
        asked.append(session.engine().current());
        // Checked while the card is on screen, so the caption counts the card being asked and not
        // those already answered: the first reads 1 / 3. The latest caption is taken because
        // earlier ones stay in the journal.
        EXPECT_TRUE(journal.lines.filter(u"caption"_qs)
                        .last()
                        .endsWith(QStringLiteral("札流し %1 / 3").arg(asked.size())));
        answerRight(milliseconds);
    }
    EXPECT_EQ(asked, (QList<int>{0, 1, 2}));
    EXPECT_EQ(state(), u"結果表示中"_qs);
    ASSERT_EQ(states.ended.size(), 1);
    const Session &ended = states.ended[0];
    EXPECT_TRUE(ended.finished);
    ASSERT_EQ(ended.answers.size(), 3);
    // The third card was answered after 2500 ms, which is 250 ticks.
    EXPECT_EQ(ended.answers[2].ticks, 250);
    // On the results nothing counts and no key reaches the answer box.
    const int askedCount = session.engine().askedCount();
    clock.advance(5000);
    EXPECT_FALSE(session.admitKey(KeyKind::Typing));
    EXPECT_EQ(session.engine().askedCount(), askedCount);
    EXPECT_FALSE(session.engine().started());

    // もう一度: the same pass again, from the results.
    ASSERT_FALSE(session.startPass(Mode::UpperPhrase, poems(), PassSettings{}));
    // The pass starts straight from the results without going back to the start panel, and its
    // count of questions begins again at 1.
    EXPECT_EQ(state(), u"出題中"_qs);
    EXPECT_EQ(session.engine().askedCount(), 1);
    EXPECT_EQ(states.started.size(), 2);
}

TEST_F(PassSessionTest, MissedCardsComeBackAtTheEndWhenAskedFor)
{
    // With these settings the pass covers cards 0 and 1; card 2 belongs to the set but is not
    // asked. A card counts as missed after a wrong answer even if it is then answered correctly,
    // so both cards come back.
    ASSERT_FALSE(session.startPass(Mode::UpperPhrase, poems(), PassSettings{2, true}));
    answer(u"まちがいです"_qs); // card 0 goes wrong, then is answered
    clock.advance(400);
    answerRight(100);
    answer(QString()); // card 1 passed
    // A pass sounds no tone, so the pause alone leads to the next card.
    clock.advance(session.pauseMilliseconds());
    QList<int> after;
    // The limit of 5 ends the loop if the results never come, so the test fails on the list of
    // cards instead of running forever.
    while (session.state() != DrillState::Results && after.size() < 5) {
        after.append(session.engine().current());
        answerRight(100);
    }
    EXPECT_EQ(after, (QList<int>{0, 1}));
    // Wrong and right on card 0, a pass on card 1, then one right answer for each of the two when
    // they return. Each attempt is booked, not just each card. value(0) gives an empty session if
    // none ended, so the check fails without a crash.
    EXPECT_EQ(states.ended.value(0).answers.size(), 5);
    EXPECT_TRUE(states.ended.value(0).finished);
}

// Where a stop leads depends on the kind of session and on whether there is an answer to show. In
// all three cases the session is reported as ended once, unfinished and with the answers it had.
TEST_F(PassSessionTest, StoppingEndsAtTheResultsOnlyWhenAPassHadAnAnswer)
{
    struct Case
    {
        const char *name;
        bool pass;
        int answers;
        QString after;
    };
    const Case cases[] = {
        {"a pass stopped after an answer shows what was answered", true, 1, u"結果表示中"_qs},
        {"a pass stopped before any answer", true, 0, u"開始画面"_qs},
        {"an open-ended drill", false, 2, u"開始画面"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one session and one recorder, so sessions ended in an earlier case have
        // to go before the check for exactly one.
        states.ended.clear();
        ASSERT_FALSE(c.pass ? session.startPass(Mode::UpperPhrase, poems(), PassSettings{})
                            : session.startMode(Mode::UpperPhrase, poems()));
        for (int i = 0; i < c.answers; ++i)
            answerRight(300);
        session.stop();
        EXPECT_EQ(state(), c.after);
        ASSERT_EQ(states.ended.size(), 1);
        EXPECT_FALSE(states.ended[0].finished);
        EXPECT_EQ(states.ended[0].answers.size(), c.answers);
        EXPECT_TRUE(journal.lines.contains(u"log close"_qs));
        journal.lines.clear();
        // A new drill starts from there, in either mode, and counts from nothing.
        session.returnToStartPanel();
        ASSERT_FALSE(session.startMode(Mode::LowerPhrase, poems()));
        EXPECT_EQ(session.engine().mode(), Mode::LowerPhrase);
        EXPECT_EQ(session.engine().askedCount(), 1);
        session.returnToStartPanel();
        EXPECT_EQ(state(), u"開始画面"_qs);
    }
}

TEST_F(PassSessionTest, EnterForNextWaitsForEnterAfterTheTonesAndTheEnterIsDropped)
{
    session.setWaitForEnter(true);
    ASSERT_FALSE(session.startMode(Mode::UpperPhrase, poems()));
    answer(answerOf(session.engine().current()));
    // Far longer than the 1550 ms that would otherwise bring the next question, so what holds the
    // feedback here is the missing Enter. A typing key is refused and does not move on either.
    clock.advance(60 * 1000);
    EXPECT_EQ(state(), u"判定表示中"_qs);
    EXPECT_FALSE(session.admitKey(KeyKind::Typing));
    EXPECT_EQ(state(), u"判定表示中"_qs);
    const int asked = session.engine().askedCount();
    // The Enter is refused as input yet has an effect: it opens the next question. Were it
    // admitted, the window would hand over an empty answer and pass the new question at once.
    EXPECT_FALSE(session.admitKey(KeyKind::Enter));
    EXPECT_EQ(state(), u"出題中"_qs);
    EXPECT_EQ(session.engine().askedCount(), asked + 1);
    // A wrong answer still goes back to its question by itself after its tone.
    answer(u"まちがいです"_qs);
    // Waiting for Enter applies to the step to a new question. Here the 400 ms of the tone are
    // enough, because the same question comes back.
    clock.advance(400);
    EXPECT_EQ(state(), u"出題中"_qs);
}

} // namespace
