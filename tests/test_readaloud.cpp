// SPDX-License-Identifier: GPL-3.0-or-later
// The questions read aloud: what the drill asks the voice to read, and the reaction timed from
// the deciding sound, with a voice of the test's own.

#include "drill/engine/drillengine.h"
#include "drill/kana/lowerreading.h"
#include "drill/kana/upperreading.h"
#include "drill/readaloud.h"
#include "drill/sets/drillsetchoice.h"

#include "drillfakes.h"

#include <gtest/gtest.h>

namespace {

const QString poemFilePath = QStringLiteral(MIROKASA_SOURCE_DIR "/data/100all.dat");

class FakeVoice : public ReadAloud
{
public:
    explicit FakeVoice(Journal &journal) : m_journal(journal) {}
    bool available() const override { return canRead; }
    void read(const QString &spoken, int decidingMora) override
    {
        m_journal.add(QStringLiteral("read %1 %2").arg(spoken).arg(decidingMora));
        decidingNow = {Deciding::State::Pending, 0, {}};
    }
    void stop() override
    {
        m_journal.add(QStringLiteral("stop"));
        decidingNow = {};
    }
    void readInMatch(const QStringList &before, int pause, const QString &spoken,
                     int decidingMora) override
    {
        matchReads.append({before, pause, spoken});
        read(spoken, decidingMora);
    }
    void prepare(const QString &spoken) override
    {
        m_journal.add(QStringLiteral("prepare %1").arg(spoken));
    }
    Deciding deciding() const override { return decidingNow; }

    struct MatchRead
    {
        QStringList before;
        int pause;
        QString spoken;
    };
    QList<MatchRead> matchReads;
    qint64 now() const override { return clock; }

    bool canRead{true};
    Deciding decidingNow;
    qint64 clock{100'000};

private:
    Journal &m_journal;
};

class Answers : public AnswerListener
{
public:
    void answered(const AnswerEvent &event) override { events.append(event); }
    QList<AnswerEvent> events;
};

class ReadAloudTest : public ::testing::Test, protected FakeSurroundings
{
protected:
    void SetUp() override
    {
        engine.setReadAloud(&voice);
        engine.addAnswerListener(&answers);
    }

    // Starts `mode` with poem 1 (あきのたの…, kimariji あきの) asked first.
    void start(Mode mode = Mode::UpperPhrase)
    {
        engine.startUp(QList<double>(poemCount, 500));
        ASSERT_FALSE(engine.startMode(mode, poemFilePath).has_value());
    }

    bool journalHas(const QString &line) const { return journal.lines.contains(line); }

    FakeVoice voice{journal};
    Answers answers;
    DrillEngine engine{surroundings()};
};

TEST_F(ReadAloudTest, OffByDefaultNothingIsRead)
{
    start();
    EXPECT_FALSE(engine.readingAloud());
    for (const QString &line : journal.lines)
        EXPECT_FALSE(line.startsWith(u"read"_qs)) << line.toStdString();
    EXPECT_TRUE(engine.firstKeystroke());
}

TEST_F(ReadAloudTest, EachQuestionIsReadInItsModeWithItsDecidingMora)
{
    engine.setReadingAloud(true);
    start(Mode::UpperPhrase);
    EXPECT_TRUE(journalHas(u"read あきのたのかりおのいおのとまおあらみ 2"_qs));
    engine.endMode();
    EXPECT_EQ(journal.lines.back().left(4), u"clea"_qs);
    EXPECT_TRUE(journalHas(u"stop"_qs));

    journal.lines.clear();
    start(Mode::LowerPhrase);
    // The lower phrase decides nothing by ear: the whole of it is on screen.
    EXPECT_TRUE(journalHas(u"read わがころもでわつゆにぬれつつ -1"_qs));
    voice.decidingNow = {};
    EXPECT_TRUE(engine.firstKeystroke());
}

TEST_F(ReadAloudTest, AKeyBeforeTheDecidingSoundIsOtetsuki)
{
    struct Case
    {
        const char *name;
        ReadAloud::Deciding deciding;
        bool admitted;
        std::optional<qint64> reactionTicks;
    };
    using State = ReadAloud::Deciding::State;
    const Case cases[] = {
        {"still being made", {State::Pending, 0, {}}, false, std::nullopt},
        {"a millisecond early", {State::Known, 100'001, {}}, false, std::nullopt},
        {"at the moment", {State::Known, 100'000, {}}, true, 0},
        {"1.234 s after", {State::Known, 100'000 - 1'234, {}}, true, 123},
        {"silent", {State::Silent, 0, {}}, true, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        answers.events.clear();
        journal.lines.clear();
        engine.setReadingAloud(true);
        start();
        voice.decidingNow = c.deciding;
        EXPECT_EQ(engine.firstKeystroke(), c.admitted);
        if (!c.admitted) {
            ASSERT_EQ(answers.events.size(), 1);
            EXPECT_EQ(answers.events[0].result, AnswerResult::Otetsuki);
            // The reading stops before the tone, which would otherwise wait for its end.
            const qsizetype stop = journal.lines.indexOf(u"stop"_qs);
            const qsizetype beep = journal.lines.indexOf(u"beep 350 400"_qs);
            ASSERT_GE(stop, 0);
            EXPECT_LT(stop, beep);
            // Stopped, the card is no longer decided by ear: the next key counts.
            EXPECT_TRUE(engine.firstKeystroke());
        } else {
            engine.enterAnswer(u"わがころもで"_qs);
            ASSERT_EQ(answers.events.size(), 1);
            EXPECT_EQ(answers.events[0].result, AnswerResult::Correct);
            EXPECT_EQ(answers.events[0].reactionTicks, c.reactionTicks);
            // The answer's time, too, runs from the deciding sound.
            EXPECT_EQ(answers.events[0].ticks, c.reactionTicks.value_or(0));
        }
        engine.endMode();
    }
}

TEST_F(ReadAloudTest, HiddenTheQuestionIsOnlyHeardUntilItIsAnswered)
{
    const QString hidden = DrillEngine::hiddenQuestionText();
    struct Case
    {
        const char *name;
        bool readingPace;
        bool voice;
        QString shownFirst;
    };
    const Case cases[] = {
        {"read aloud", false, true, hidden},
        {"read aloud at a pace", true, true, hidden},
        // Without a voice the question could not be heard: its text shows.
        {"no voice", false, false, u"あきのたの かりほのいほの とまをあらみ"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        journal.lines.clear();
        voice.canRead = c.voice;
        engine.setReadingAloud(true);
        engine.setHideText(true);
        engine.setReadingPace(c.readingPace);
        start();
        EXPECT_EQ(view.shown, c.shownFirst);
        // Nothing of the reveal shows while it is hidden.
        for (int i = 0; i < 1000; ++i)
            engine.tick();
        if (c.voice) {
            EXPECT_EQ(view.shown, hidden);
        }
        voice.decidingNow = {ReadAloud::Deciding::State::Known, 0, {}};
        EXPECT_TRUE(engine.firstKeystroke());
        engine.enterAnswer(u"わがころもで"_qs);
        // Answered, it shows what was heard.
        EXPECT_TRUE(view.shown.startsWith(u"あきのたの"_qs)) << view.shown.toStdString();
        engine.endMode();
    }
}

TEST_F(ReadAloudTest, AtAPaceEachKanaShowsAsItsMoraBegins)
{
    engine.setReadingAloud(true);
    engine.setReadingPace(true);
    start();
    const QString question = u"あきのたの かりほのいほの とまをあらみ"_qs;
    // Still being made: the first kana waits, as the timer would not.
    for (int i = 0; i < 500; ++i)
        engine.tick();
    EXPECT_EQ(view.shown, question.left(1));
    EXPECT_FALSE(engine.firstKeystroke()); // お手つき
    engine.endMode();

    start();
    ReadAloud::Deciding heard{ReadAloud::Deciding::State::Known, 100'700, {}};
    for (int mora = 0; mora < 18; ++mora)
        heard.moraAt.append(100'300 + 200 * mora); // one mora each 200 ms, あ at 100.3 s
    heard.at = heard.moraAt[2];
    voice.decidingNow = heard;
    struct Step
    {
        qint64 clock;
        QString shown;
        bool revealing;
    };
    const Step steps[] = {
        {100'299, question.left(1), true},
        {100'500, u"あき"_qs, true},
        {100'699, u"あき"_qs, true},
        {100'700, u"あきの"_qs, false}, // the deciding kana with its sound
        {101'100, u"あきのたの "_qs, false},
        {101'300, u"あきのたの か"_qs, false},
        {110'000, question, false},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.clock);
        voice.clock = s.clock;
        engine.tick();
        EXPECT_EQ(view.shown, s.shown);
        EXPECT_EQ(engine.revealing(), s.revealing);
    }
    // Timed from the sound, not from the tick that showed its kana.
    // The answer's time counts the drill's ticks from the one that met the sound: the three
    // steps after it and these seven; the reaction is the voice's clock's.
    for (int i = 0; i < 7; ++i)
        engine.tick();
    voice.clock = 100'750;
    EXPECT_TRUE(engine.firstKeystroke());
    engine.enterAnswer(u"わがころもで"_qs);
    ASSERT_FALSE(answers.events.isEmpty());
    EXPECT_EQ(answers.events.back().reactionTicks, 5);
    EXPECT_EQ(answers.events.back().ticks, 10);

    // A voice that falls silent leaves the reveal to its own pace.
    engine.endMode();
    start();
    voice.decidingNow = {};
    for (int i = 0; i < 2000; ++i)
        engine.tick();
    EXPECT_EQ(view.shown, question);
}

TEST_F(ReadAloudTest, InAMatchsOrderTheCardBeforesLowerPhraseComesFirst)
{
    engine.setReadingAloud(true);
    engine.setReadingPace(true);
    engine.setMatchOrder(true);
    start();
    // The first card after the 序歌.
    ASSERT_EQ(voice.matchReads.size(), 1);
    EXPECT_EQ(voice.matchReads[0].before, DrillEngine::johka());
    EXPECT_EQ(voice.matchReads[0].pause, 1000);
    const int first = engine.current();
    EXPECT_EQ(voice.matchReads[0].spoken, spokenUpperPhrase(engine.poems()[first].kaminoku));
    engine.enterAnswer(QString()); // a pass reads the next card
    engine.endFeedback();
    ASSERT_EQ(voice.matchReads.size(), 2);
    EXPECT_EQ(voice.matchReads[1].before,
              QStringList{spokenLowerPhrase(engine.poems()[first].shimonoku)});
    EXPECT_NE(engine.current(), first);
}

TEST_F(ReadAloudTest, TheNextCardIsDrawnAsTheFeedbackBeginsAndItsPhraseMadeMeanwhile)
{
    // The same draws as a drill that reads nothing aloud, from the same fractions.
    const QList<double> fractions = {0.0, 0.31, 0.77, 0.52, 0.05, 0.93};
    QList<int> silentOrder;
    {
        Journal otherJournal;
        FakeView otherView{otherJournal};
        FakeSound otherSound{otherJournal};
        ScriptedRandom otherRandom;
        otherRandom.fractions = fractions;
        FakeNotifier otherNotifier;
        FakeLog otherLog{otherJournal};
        DrillEngine silent{
            DrillSurroundings{otherView, otherSound, otherRandom, otherNotifier, otherLog}};
        silent.startUp(QList<double>(poemCount, 500));
        ASSERT_FALSE(silent.startMode(Mode::UpperPhrase, poemFilePath).has_value());
        for (int i = 0; i < 5; ++i) {
            silentOrder.append(silent.current());
            silent.enterAnswer(QString());
            silent.endFeedback();
        }
    }
    random.fractions = fractions;
    engine.setReadingAloud(true);
    start();
    QList<int> order;
    for (int i = 0; i < 5; ++i) {
        order.append(engine.current());
        journal.lines.clear();
        engine.enterAnswer(QString());
        // Made during the feedback: the phrase of the card the next question asks.
        QString prepared;
        for (const QString &line : journal.lines) {
            if (line.startsWith(u"prepare "_qs))
                prepared = line.mid(8);
        }
        engine.endFeedback();
        EXPECT_EQ(prepared, spokenUpperPhrase(engine.poems()[engine.current()].kaminoku));
    }
    EXPECT_EQ(order, silentOrder);

    // A drill set chosen during the feedback draws anew from it.
    engine.enterAnswer(QString());
    DrillSetChoice odd;
    odd.sets = {DrillSet::numberRange(2, 2)};
    engine.setDrillSet(odd, 10);
    engine.endFeedback();
    EXPECT_EQ(engine.current(), 1);
}

TEST_F(ReadAloudTest, WithoutAVoiceTheDrillIsSilent)
{
    voice.canRead = false;
    engine.setReadingAloud(true);
    start();
    for (const QString &line : journal.lines)
        EXPECT_FALSE(line.startsWith(u"read"_qs)) << line.toStdString();
    voice.decidingNow = {ReadAloud::Deciding::State::Pending, 0, {}};
    EXPECT_TRUE(engine.firstKeystroke());
}

} // namespace
