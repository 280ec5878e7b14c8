// SPDX-License-Identifier: GPL-3.0-or-later
// A session's figures, as the results screen shows them and the history keeps them, and the
// texts of the results screen's labels.

#include "drill/answertally.h"
#include "drill/poems/poemfile.h"
#include "drill/poems/writtenphrases.h"
#include "drill/results/sessionresults.h"
#include "drill/results/sessionsummary.h"
#include "drill/session/session.h"
#include "drill/session/sessionkeeper.h"

#include "poemfixture.h"
#include "qstringprinter.h"

#include <gtest/gtest.h>

namespace {

// A pass carries no text. The first key is put at half the time, and there is no reaction, so a
// test of reactions has to set reactionTicks itself.
AnswerEvent answer(int poem, AnswerResult result, qint64 ticks)
{
    return {poem,  result,    result == AnswerResult::Pass ? QString() : u"こたえ"_qs,
            ticks, ticks / 2, std::nullopt,
            500,   500};
}

// A 札流し stopped on its fifth card: poem 1 right at once; poem 4 right after two wrong answers;
// poem 7 passed; poem 10 right after an お手つき; poem 13 wrong when the pass was stopped.
QList<AnswerEvent> stoppedPass()
{
    using R = AnswerResult;
    // The ticks of one card run on from answer to answer: poem 4's 50, 80 and 300 belong to one
    // showing, and the last alone enters the total. The order matters, since a miss before the
    // correct answer is what makes it a retry.
    return {answer(1, R::Correct, 120), answer(4, R::Wrong, 50), answer(4, R::Wrong, 80),
            answer(4, R::Correct, 300), answer(7, R::Pass, 700), answer(10, R::Otetsuki, 10),
            answer(10, R::Correct, 90), answer(13, R::Wrong, 60)};
}

// Eight answers make five cards asked. Poem 1 alone is right at the first try; 4 and 10 go to
// retriedRight, yet their times still count in the mean, (120 + 300 + 90) / 3 = 170, and in the
// slowest list. The wrong figure counts answers, not cards: two for poem 4 and one for 13.
TEST(SessionSummary, CountsEachShowingOnceAndRightOnlyAtTheFirstTry)
{
    const SessionSummary s = summarizeSession(stoppedPass());
    EXPECT_EQ(s.asked, 5);
    EXPECT_EQ(s.right, 1);
    EXPECT_EQ(s.retriedRight, 2);
    EXPECT_EQ(s.wrong, 3);
    EXPECT_EQ(s.passes, 1);
    EXPECT_EQ(s.otetsuki, 1);
    // Each card's time to its last answer: 120 + 300 + 700 + 90 + 60.
    EXPECT_EQ(s.totalTicks, 1270);
    // The correct answers' times: 120, 300, 90.
    EXPECT_EQ(s.meanTicks, 170.0);
    EXPECT_EQ(s.medianTicks, 120.0);
    ASSERT_EQ(s.slowest.size(), 3);
    EXPECT_EQ(s.slowest[0], (SlowAnswer{4, 300}));
    EXPECT_EQ(s.slowest[2], (SlowAnswer{10, 90}));
    // Every card that went wrong: the most often first, then by index.
    QList<int> missed;
    // The poems are taken unsorted, so their order is tested too. Poem 13 belongs here although no
    // correct answer followed its miss.
    for (const MistakenPoem &m : s.mistakes)
        missed.append(m.poem);
    EXPECT_EQ(missed, QList<int>({4, 7, 10, 13}));
    EXPECT_EQ(s.mistakes[0].wrong, 2);
}

// The one counting rule, as the caption, the review, the results and the history use it.
TEST(AnswerTally, FirstTriesCountAndRepeatsAreShownApart)
{
    using R = AnswerResult;
    // The answers of a case go through AnswerTally one at a time and through summarizeSession as a
    // whole list, and both must lead to the same score text.
    struct Case
    {
        const char *what;
        QList<std::pair<int, R>> answers;
        int asked, right, retriedRight;
        const char16_t *score;
    };
    QList<std::pair<int, R>> tenCards;
    for (int poem = 0; poem < 10; ++poem) {
        if (poem == 4) {
            tenCards.append({poem, R::Wrong});
            tenCards.append({poem, R::Wrong});
        }
        tenCards.append({poem, R::Correct});
    }
    // Poem 4 was missed earlier, so its return raises retriedRight to 2 and leaves asked at 10. In
    // the case of poem 3 below, the card was right before it came back: there the return is a new
    // showing, and asked rises to 3.
    QList<std::pair<int, R>> comeBack = tenCards;
    comeBack.append({4, R::Correct}); // 間違えた札をもう一度: the card back at the end
    const Case cases[] = {
        {"ten cards, the fifth right after two misses", tenCards, 10, 9, 1,
         u"正解 9 / 10（やり直しで正解 1）"},
        {"the missed card back at the end is no new card", comeBack, 10, 9, 2,
         u"正解 9 / 10（やり直しで正解 2）"},
        {"a card back after a pass, missed again and then right at once",
         {{1, R::Pass}, {1, R::Otetsuki}, {1, R::Correct}, {1, R::Correct}},
         1,
         0,
         2,
         u"正解 0 / 1（やり直しで正解 2）"},
        {"a card right again later is asked again",
         {{3, R::Correct}, {5, R::Correct}, {3, R::Correct}},
         3,
         3,
         0,
         u"正解 3 / 3"},
        {"the question on screen at Esc is not asked; one with an answer is",
         {{3, R::Correct}, {5, R::Wrong}, {5, R::Wrong}},
         2,
         1,
         0,
         u"正解 1 / 2"},
        {"nothing answered", {}, 0, 0, 0, u"正解 0 / 0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        AnswerTally tally;
        QList<AnswerEvent> events;
        for (const auto &[poem, result] : c.answers) {
            events.append(answer(poem, result, 100));
            tally.add(events.last());
        }
        EXPECT_EQ(tally.asked(), c.asked);
        EXPECT_EQ(tally.right(), c.right);
        EXPECT_EQ(tally.retriedRight(), c.retriedRight);
        // The arguments run right, asked, retried, while Case lists asked before right; swapping
        // them would turn 9 / 10 into 10 / 9.
        EXPECT_EQ(scoreText(tally.right(), tally.asked(), tally.retriedRight()),
                  QString::fromUtf16(c.score));
        // The results say the same.
        const SessionSummary s = summarizeSession(events);
        EXPECT_EQ(sessionResultTexts(Session{}, s, {}).score, QString::fromUtf16(c.score));
    }
}

// The reactions 56 and 90 have the median 73, shown as 0.73. Ten cards were planned and two asked,
// which leaves 8 never asked. With no poem records a slow answer shows its number without a
// kimariji.
TEST(SessionResultTexts, AReadingShowsTheReactionsAndAStoppedPassTheCardsNotAsked)
{
    AnswerEvent first = answer(0, AnswerResult::Correct, 300);
    first.reactionTicks = 56;
    AnswerEvent second = answer(1, AnswerResult::Correct, 120);
    second.reactionTicks = 90;
    Session session;
    session.kind = SessionKind::Pass;
    session.planned = 10;
    session.answers = {first, second};
    const SessionResultTexts t = sessionResultTexts(session, summarizeSession(session), {});
    EXPECT_EQ(t.medianReaction, u"反応の中央値 0.73秒"_qs);
    EXPECT_EQ(t.slowest,
              QStringList({u"3.00秒（反応 0.56秒）　1番"_qs, u"1.20秒（反応 0.90秒）　2番"_qs}));
    EXPECT_EQ(t.neverAsked, u"出題しなかった札 8枚（途中で終了）"_qs);
    // Without a reading there is no reaction to show; a pass that came to its end asked all.
    session.answers = stoppedPass();
    // The plan is still 10 with five cards asked, so it is this flag, not the count, that removes
    // the line of cards never asked.
    session.finished = true;
    const SessionResultTexts plain = sessionResultTexts(session, summarizeSession(session), {});
    EXPECT_TRUE(plain.medianReaction.isEmpty());
    EXPECT_TRUE(plain.neverAsked.isEmpty());
}

// Poems 1 and 3 share 400 ticks, and 1 leads because it was answered first. The 250 of poem 2
// takes the fifth place; 100, 90 and 80 are cut.
TEST(SessionSummary, TheFiveSlowestCardsSlowestFirstEarlierOnATie)
{
    QList<AnswerEvent> answers;
    const qint64 ticks[] = {100, 400, 250, 400, 90, 300, 260, 80};
    for (int i = 0; i < 8; ++i)
        answers.append(answer(i, AnswerResult::Correct, ticks[i]));
    const SessionSummary s = summarizeSession(answers);
    EXPECT_EQ(s.asked, 8);
    EXPECT_EQ(s.right, 8);
    EXPECT_EQ(s.slowest, QList<SlowAnswer>({{1, 400}, {3, 400}, {5, 300}, {6, 260}, {2, 250}}));
    EXPECT_TRUE(s.mistakes.isEmpty());
}

TEST(SessionSummary, ASessionWithoutAnswersHasNoTimes)
{
    // The list type is spelled out because summarizeSession takes a Session as well, and bare
    // braces could mean either.
    const SessionSummary s = summarizeSession(QList<AnswerEvent>{});
    EXPECT_EQ(s, SessionSummary{});
    EXPECT_EQ(s.meanTicks, std::nullopt);
    // Only passes: asked, but no time to average.
    const SessionSummary passed = summarizeSession({answer(3, AnswerResult::Pass, 40)});
    EXPECT_EQ(passed.asked, 1);
    EXPECT_EQ(passed.right, 0);
    EXPECT_EQ(passed.totalTicks, 40);
    EXPECT_EQ(passed.meanTicks, std::nullopt);
}

// The calls follow a session's course: start hands over its kind and start time, answered adds the
// answers, and end sets the end time and the finished flag. Comparing the two summaries checks
// that the answers came through with their results and times.
TEST(SessionKeeper, KeepsTheAnswersOfTheSessionAndItsEnd)
{
    SessionKeeper keeper;
    Session s;
    s.kind = SessionKind::Pass;
    s.started = QDateTime(QDate(2026, 12, 24), QTime(9, 0));
    keeper.start(s);
    for (const AnswerEvent &e : stoppedPass())
        keeper.answered(e);
    keeper.end(s.started.addSecs(60), false);
    EXPECT_EQ(keeper.session().answers.size(), 8);
    EXPECT_EQ(keeper.session().ended, s.started.addSecs(60));
    EXPECT_FALSE(keeper.session().finished);
    EXPECT_EQ(summarizeSession(keeper.session()), summarizeSession(stoppedPass()));
    EXPECT_EQ(sessionKindFromKey(sessionKindKey(SessionKind::Pass)), SessionKind::Pass);
    EXPECT_EQ(sessionKindFromKey(sessionKindKey(SessionKind::OpenEnded)), SessionKind::OpenEnded);
    // An unknown key gives no kind instead of falling back to a default one.
    EXPECT_EQ(sessionKindFromKey("closed"), std::nullopt);
}

// Ideographic and ordinary spaces both separate the parts, and a run of them counts as one; the
// parts are joined again with a single ideographic space. A text of one part fills the first
// phrase and leaves the second empty, so there are still two entries.
TEST(WrittenPhrases, TheFirstThreePartsAndTheLastTwo)
{
    struct Case
    {
        QString uta;
        QStringList phrases;
    };
    const Case cases[] = {
        {u"秋の田の　かりほの庵の　苫をあらみ　わが衣手は　露にぬれつつ"_qs,
         {u"秋の田の　かりほの庵の　苫をあらみ"_qs, u"わが衣手は　露にぬれつつ"_qs}},
        {u"春過ぎて 夏来にけらし  白妙の 衣ほすてふ 天の香具山"_qs,
         {u"春過ぎて　夏来にけらし　白妙の"_qs, u"衣ほすてふ　天の香具山"_qs}},
        {u"歌一"_qs, {u"歌一"_qs, QString()}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.uta.toStdString());
        EXPECT_EQ(writtenPhrases(c.uta), c.phrases);
    }
}

TEST(SessionResultTexts, TheLabelsSayTheFiguresAndShowEachCardThatWentWrong)
{
    QList<PoemRecord> poems = syntheticPoems();
    // Poem 4 alone gets its own texts, so its card is compared whole below, and the other missed
    // cards by number or ways.
    poems[4].uta = u"秋の田の　かりほの庵の　苫をあらみ　わが衣手は　露にぬれつつ"_qs;
    poems[4].kaminoku = u"あきのたの かりほのいほの とまをあらみ"_qs;
    poems[4].shimonoku = u"わがころもではつゆにぬれつつ"_qs;
    Session session;
    session.kind = SessionKind::Pass;
    session.setName = u"一字決まり"_qs;
    session.answers = stoppedPass();
    const SessionResultTexts t = sessionResultTexts(session, summarizeSession(session), poems);

    EXPECT_EQ(t.heading, u"札流し 途中で終了（一字決まり）"_qs);
    EXPECT_EQ(t.score, u"正解 1 / 5（やり直しで正解 2）"_qs);
    EXPECT_EQ(t.misses, u"不正解 3　パス 1"_qs);
    EXPECT_EQ(t.otetsuki, u"お手つき 1"_qs);
    EXPECT_EQ(t.totalTime, u"解答時間の合計 12.70秒"_qs);
    EXPECT_EQ(t.meanTime, u"平均 1.70秒"_qs);
    EXPECT_EQ(t.medianTime, u"中央値 1.20秒"_qs);
    EXPECT_EQ(t.slowest, QStringList({u"3.00秒　5番 かみ"_qs, u"1.20秒　2番 かみ"_qs,
                                      u"0.90秒　11番 かみ"_qs}));
    ASSERT_EQ(t.missed.size(), 4);
    // The written poem is split after its third part, as writtenPhrases does it, while the two
    // readings are shown as they stand. The last text names the ways the card went wrong and
    // leaves out those with a count of zero.
    const MissedCardText expected{4,
                                  u"5番"_qs,
                                  u"秋の田の　かりほの庵の　苫をあらみ"_qs,
                                  u"わが衣手は　露にぬれつつ"_qs,
                                  u"あきのたの かりほのいほの とまをあらみ"_qs,
                                  u"わがころもではつゆにぬれつつ"_qs,
                                  u"不正解 2"_qs};
    EXPECT_EQ(t.missed[0], expected);
    EXPECT_EQ(t.missed[1].ways, u"パス 1"_qs);
    EXPECT_EQ(t.missed[2].ways, u"お手つき 1"_qs);
    EXPECT_EQ(t.missed[2].number, u"11番"_qs);
}

// Stopping early is said of a pass alone: the open-ended session reads 終了 even with finished
// false. Without a set name the heading shows 全札.
TEST(SessionResultTexts, TheHeadingSaysHowTheSessionEnded)
{
    struct Case
    {
        SessionKind kind;
        bool finished;
        QString setName;
        QString heading;
    };
    const Case cases[] = {
        {SessionKind::Pass, true, u"一字決まり"_qs, u"札流し 終了（一字決まり）"_qs},
        {SessionKind::Pass, false, u"一字決まり"_qs, u"札流し 途中で終了（一字決まり）"_qs},
        {SessionKind::OpenEnded, false, QString(), u"練習 終了（全札）"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.heading.toStdString());
        Session s;
        s.kind = c.kind;
        s.finished = c.finished;
        s.setName = c.setName;
        // With no answers the score still reads 0 / 0, but the mean is a dash, as there is nothing
        // to divide by.
        const SessionResultTexts t = sessionResultTexts(s, summarizeSession(s), {});
        EXPECT_EQ(t.heading, c.heading);
        EXPECT_EQ(t.score, u"正解 0 / 0"_qs);
        EXPECT_EQ(t.meanTime, u"平均 ―"_qs);
        EXPECT_TRUE(t.missed.isEmpty());
    }
}

} // namespace
