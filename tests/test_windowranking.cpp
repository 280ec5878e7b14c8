// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/engine/drillengine.h"
#include "drill/results/ranking.h"
#include "store/scorefile.h"
#include "window/boxes/questioner.h"
#include "window/form1.h"
#include "window/panels/rankingpanel.h"

#include "drillfakes.h"
#include "poemfixture.h"
#include "scorefixture.h"
#include "windowtesting.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace {

// Gives its answer inside askYesNo itself, so when a click on Command3 returns, the question has
// been asked, recorded and answered. The tests can therefore check the result on the next line,
// with no event loop in between.
class FakeQuestioner : public Questioner
{
public:
    void askYesNo(const QString &question, std::function<void(bool)> answered) override
    {
        questions.append(question);
        // Runs the window's callback before this method returns, which is why a test has to set
        // `answer` before the click and not after it.
        answered(answer);
    }

    bool answer{false};
    QStringList questions;
};

// Compared whole, both with what FakeQuestioner records and with the text of the real message box,
// so a change of wording in the window has to be made here too.
const QString resetQuestion =
    u"100首すべての成績（重み）を初期化しますか？\n"
    "得意札・苦手札の順位も初めからになります。これまでの履歴は消えません。"_qs;
const QString resetDone = u"100首すべての成績（重み）を初期化しました。"_qs;
// After a reset no poem is played: all twenty are missing.
const QString tooFewPlayed = u"プレイ数が足りません。あと 20 首"_qs;

// The saved scores of twenty played poems, by poem index; the other eighty are unplayed. Three
// share a score, so that their ids decide; one has nine digits.
const std::map<int, double> twentyPlayed{
    {0, 400},   {9, 400},   {99, 400},  {2, 850},    {4, 123456789}, {8, 20000000}, {10, 5},
    {11, 77},   {12, 1200}, {13, 3000}, {14, 45000}, {15, 99998},    {16, 100000},  {17, 250},
    {18, 6400}, {19, 31},   {20, 8888}, {21, 512},   {22, 2048},     {23, 99000}};

// The ranking of `twentyPlayed` over the synthetic poems, as Text2 shows it.
const QString twentyRanking = u"得意札TOP10\n"
                              "00000005 [11] 歌11\n"
                              "00000031 [20] 歌20\n"
                              "00000077 [12] 歌12\n"
                              "00000250 [18] 歌18\n"
                              "00000400 [100] 歌100\n"
                              "00000400 [10] 歌10\n"
                              "00000400 [1] 歌1\n"
                              "00000512 [22] 歌22\n"
                              "00000850 [3] 歌3\n"
                              "00001200 [13] 歌13\n"
                              "\n"
                              "苦手札TOP10\n"
                              "20000000 [9] 歌9\n"
                              "123456789 [5] 歌5\n"
                              "00100000 [17] 歌17\n"
                              "00099998 [16] 歌16\n"
                              "00099000 [24] 歌24\n"
                              "00045000 [15] 歌15\n"
                              "00008888 [21] 歌21\n"
                              "00006400 [19] 歌19\n"
                              "00003000 [14] 歌14\n"
                              "00002048 [23] 歌23\n"
                              "\n"
                              "※未プレイ札(80/100)を除く。"_qs;

// Every weight 99999 but the played ones.
QList<double> playedWeights(const std::map<int, double> &played)
{
    // 99999 is the score that counts as unplayed, so a map may hold 99998 or 100000 as played
    // scores but not 99999 itself. An empty map gives the scores expected after a reset.
    QList<double> weights(poemCount, 99999);
    // The key is a position in the list, from 0 to 99, and not the poem's id, which is one higher:
    // key 99 shows as [100].
    for (const auto &[index, score] : played)
        weights[index] = score;
    return weights;
}

// Runs the whole window against files in two temporary folders, one standing for the program's
// folder and one for the working directory. A test sets what it needs in the fakes, calls open()
// or openWindow(), and is left with the settings panel open, ready to click Command5 for the
// ranking or Command3 for the reset.
class RankingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test goes on without its
        // folders. TearDown still runs.
        ASSERT_TRUE(programDir.isValid());
        ASSERT_TRUE(workingDir.isValid());
        // A Japanese desktop, whose collation would sort the ranking otherwise.
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    }

    void TearDown() override
    {
        // The window goes while the fakes it was given and the Japanese locale are still in place.
        form.reset();
        QLocale::setDefault(previousLocale);
    }

    QString scoreFile() const { return scoreFilePath(programDir.path()); }

    // Opens the window on the saved scores `played` with the synthetic poems in the working
    // directory, and opens the settings panel.
    void open(const std::map<int, double> &played, bool withPoemFile = true)
    {
        // The scores must be on disk before the window is made, since the file is the only way
        // they reach it. The same "0,2,1" goes into every expected file below, so those
        // comparisons cover the whole file.
        ASSERT_TRUE(writeBytes(scoreFile(), scoreFileBytes(playedWeights(played), "0,2,1")));
        // Without the flag the working directory stays as the caller left it, which lets a test
        // supply a short file, one in the other folder, or none.
        if (withPoemFile) {
            ASSERT_TRUE(writePoemFile(workingDir.filePath("100all.dat"), syntheticPoems()));
        }
        openWindow();
    }

    // Kept apart from open() so that a test can start a second window on the files the first one
    // left behind.
    void openWindow()
    {
        FormEnvironment env =
            testEnvironment(sound, notifier, random, programDir.path(), workingDir.path());
        env.questioner = &questioner;
        // With both pointers null the window falls back on its own message boxes. The flag is read
        // only here, so it has to be set before the window is opened.
        if (realBoxes) {
            env.notifier = nullptr;
            env.questioner = nullptr;
        }
        form = std::make_unique<Form1>(env);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ASSERT_TRUE(waitForSettingsPanel(*form));
        QTest::mouseClick(button("Command1"), Qt::LeftButton);
        // Shows that the click on Command1 has opened the settings panel, where the tests find
        // their buttons.
        ASSERT_TRUE(button("Command5")->isVisible());
    }

    // Searches the whole window by object name and gives null when there is no such button. That
    // is the case for Command6 until the ranking has first been asked for.
    QPushButton *button(const char *name) const
    {
        return form->findChild<QPushButton *>(QString::fromLatin1(name));
    }
    // Null until the first request for the ranking, so a test may look at its visibility only
    // after a click on Command5 that the window has acted on.
    QPlainTextEdit *rankingView() const
    {
        return form->findChild<QPlainTextEdit *>(QStringLiteral("Text2"));
    }
    void click(const char *name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    const DrillEngine &engine() const { return form->engine(); }

    QTemporaryDir programDir;
    QTemporaryDir workingDir;
    // Declared before `sound`, which is built with a reference to it; members are initialised in
    // the order of their declaration.
    Journal journal;
    FakeSound sound{journal};
    ScriptedRandom random;
    FakeNotifier notifier;
    FakeQuestioner questioner;
    // The window's own message boxes instead of the fakes.
    bool realBoxes{false};
    // Declared after the fakes, so that even without the reset in TearDown it would be destroyed
    // before them.
    std::unique_ptr<Form1> form;
    // Default-constructed, it takes the default locale in force when the fixture is built. That is
    // before SetUp changes it, so it holds the value to put back.
    QLocale previousLocale;
};

// ---- The ranking ------------------------------------------------------------------------------

TEST_F(RankingTest, TwentyPlayedPoemsShowBothListsSortedByTheirText)
{
    // The lines are ordered as text, not as numbers. Going down the second list, "20000000" comes
    // before "123456789" because '2' is greater than '1', though the number is smaller. Among the
    // three scores of 400, [100] precedes [10] and [10] precedes [1], because '0' sorts before
    // ']'.
    open(twentyPlayed);
    click("Command5");
    EXPECT_TRUE(notifier.messages.isEmpty());
    ASSERT_TRUE(rankingView()->isVisible());
    EXPECT_EQ(rankingView()->toPlainText(), twentyRanking);
}

TEST_F(RankingTest, FewerThanTwentyPlayedPoemsGiveOnlyTheMessage)
{
    // None played, half of those needed, and one too few: the message has to ask for 20, 10 and 1
    // more.
    for (const int played : {0, 10, 19}) {
        SCOPED_TRACE(played);
        std::map<int, double> scores;
        // Spreads the played poems over the list: the largest round has i up to 18, so the last
        // index is 90 and the last score 118, well away from the unplayed 99999.
        for (int i = 0; i < played; ++i)
            scores[i * 5] = 100 + i;
        open(scores);
        click("Command5");
        EXPECT_EQ(notifier.messages,
                  QStringList{u"プレイ数が足りません。あと %1 首"_qs.arg(20 - played)});
        // The view exists even though the request was refused: its controls are made before the
        // poems are counted, and stay hidden and empty.
        EXPECT_FALSE(rankingView()->isVisible());
        EXPECT_FALSE(button("Command6")->isVisible());
        EXPECT_EQ(rankingView()->toPlainText(), QString());
        // The notifier outlives the window, so a message left here would be counted in the next
        // round. The window is closed as well, because open() rewrites the score file.
        notifier.messages.clear();
        form.reset();
    }
}

TEST_F(RankingTest, ItsControlsAreMadeAtTheFirstRequestOverTheStartPanelAndKeepTheirNames)
{
    open(twentyPlayed);
    // Nothing of the ranking is made for the first frame.
    EXPECT_EQ(form->findChild<QWidget *>(QStringLiteral("rankingPanel")), nullptr);
    EXPECT_EQ(rankingView(), nullptr);
    click("Command5");
    QWidget *panel = form->findChild<QWidget *>(QStringLiteral("rankingPanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parentWidget()->objectName(), u"clientArea"_qs);
    // `kind` is a class name for QObject::inherits. `text` is compared only for the view and the
    // button; the list is checked by its row count further down.
    struct Case
    {
        const char *name;
        const char *kind;
        QString text;
        bool shown;
    };
    for (const Case &c : {Case{"Text2", "QPlainTextEdit", twentyRanking, true},
                          Case{"Command6", "QPushButton", u"X"_qs, true},
                          Case{"List1", "QListWidget", QString(), false}}) {
        SCOPED_TRACE(c.name);
        auto *w = form->findChild<QWidget *>(QString::fromLatin1(c.name));
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->inherits(c.kind));
        EXPECT_EQ(w->parentWidget(), panel);
        EXPECT_EQ(w->isVisible(), c.shown);
        if (auto *text = qobject_cast<QPlainTextEdit *>(w)) {
            EXPECT_EQ(text->toPlainText(), c.text);
        }
        if (auto *x = qobject_cast<QPushButton *>(w)) {
            EXPECT_EQ(x->text(), c.text);
        }
    }
    // The list holds the ranked lines, unseen.
    EXPECT_EQ(form->findChild<QListWidget *>(QStringLiteral("List1"))->count(),
              rankedLines(engine().savedScore(), syntheticPoems()).lines.size());
    // Above the start panel.
    const QObjectList &stack = panel->parentWidget()->children();
    // Sibling widgets are stacked in the order of their parent's child list, the last one on top,
    // so a higher index means the panel covers Frame1.
    EXPECT_GT(stack.indexOf(panel),
              stack.indexOf(form->findChild<QWidget *>(QStringLiteral("Frame1"))));
}

TEST_F(RankingTest, ViewCoversTheWindowWithItsXInsideAndTheXHidesIt)
{
    open(twentyPlayed);
    // The second round meets controls that already exist, which would show lines left over from
    // the first ranking or an X that no longer works.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        click("Command5");
        // Made at the first request, the same controls the second time.
        QPlainTextEdit *view = rankingView();
        QPushButton *x = button("Command6");
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->isVisible());
        ASSERT_TRUE(x->isVisible());
        // The client area, 8655 x 2520 twips; the X 450 twips in from the right, 150 down.
        EXPECT_EQ(view->geometry(), QRect(0, 0, 577, 168));
        // At 15 twips to the pixel, 8655 x 2520 is 577 x 168. The X ends at 518 + 29 = 547, which
        // is 30 pixels or 450 twips short of 577, and starts 10 pixels or 150 twips down.
        EXPECT_EQ(x->geometry(), QRect(518, 10, 29, 21));
        // Above the start panel: a click on the mode buttons' place reaches the view.
        QWidget *client = form->findChild<QWidget *>(QStringLiteral("clientArea"));
        // childAt gives the innermost widget, which inside a text edit is its viewport, so the
        // check is for an ancestor and not for the view itself.
        EXPECT_TRUE(view->isAncestorOf(client->childAt(QPoint(300, 60))));
        // The button's geometry is relative to the panel; it serves as a place in the client area
        // because the panel starts at that area's corner.
        EXPECT_EQ(client->childAt(x->geometry().center()), x);
        // The sorter starts empty each time: the second ranking is the same text.
        EXPECT_EQ(view->toPlainText(), twentyRanking);

        click("Command6");
        EXPECT_FALSE(view->isVisible());
        EXPECT_FALSE(x->isVisible());
        EXPECT_TRUE(form->findChild<QWidget *>(QStringLiteral("Frame1"))
                        ->isAncestorOf(client->childAt(QPoint(300, 60))));
    }
}

TEST_F(RankingTest, TheViewIsReadOnlyKeepsEveryKeyFromTheControlsUnderItAndEscOrEnterCloseIt)
{
    open(twentyPlayed);
    // Without an active window there is no focus widget, and the keys below would have nothing to
    // go to.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Two settings that stray keys could alter: Down would move the combo box on, and Space would
    // toggle the check box. Their values are noted before any key is sent.
    auto *judgedLength = form->findChild<QComboBox *>(QStringLiteral("Combo2"));
    auto *logCheck = form->findChild<QCheckBox *>(QStringLiteral("Check2"));
    const int lengthBefore = judgedLength->currentIndex();
    const bool logBefore = logCheck->isChecked();
    for (const Qt::Key closing : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(closing);
        click("Command5");
        ASSERT_TRUE(rankingView()->isVisible());
        EXPECT_EQ(form->accessibleDescription(), u"順位表示中"_qs);
        EXPECT_TRUE(rankingView()->isReadOnly());
        // What once moved to 文字判定 and changed it, or toggled ログ, or typed into the list.
        for (const Qt::Key key : {Qt::Key_Backtab, Qt::Key_Down, Qt::Key_Down, Qt::Key_Tab,
                                  Qt::Key_Space, Qt::Key_A, Qt::Key_Backspace})
            QTest::keyClick(QApplication::focusWidget(), key);
        // Each key went to whatever had the focus at that moment, so a Tab or Backtab that led out
        // to the settings would have let the next Down or Space change one of these.
        EXPECT_EQ(judgedLength->currentIndex(), lengthBefore);
        EXPECT_EQ(logCheck->isChecked(), logBefore);
        EXPECT_EQ(rankingView()->toPlainText(), twentyRanking);
        // Back on the view, the closing key closes it.
        rankingView()->setFocus();
        QTest::keyClick(rankingView(), closing);
        EXPECT_FALSE(rankingView()->isVisible());
        EXPECT_EQ(form->accessibleDescription(), u"開始画面"_qs);
        // The start panel has to be usable again once the view is closed, not merely visible.
        EXPECT_TRUE(form->findChild<QWidget *>(QStringLiteral("Frame1"))->isEnabled());
    }
}

// The rounds cover no file, a file that ends early, and a complete file found only beside the
// program. A file of 49 poems is reported by the first one it lacks, the 50th.
TEST_F(RankingTest, PoemFileIsLookedUpAsForADrill)
{
    struct Case
    {
        const char *name;
        int poems;       // 0: no poem file
        bool inProgram;  // beside the program rather than in the working directory
        QString message; // a part of it; empty when the ranking shows
    };
    const Case cases[] = {
        {"missing", 0, false, u"見つかりません"_qs},
        {"short", 49, false, u"50首目"_qs},
        {"beside the program", poemCount, true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both places are emptied first. Otherwise the short file of the second round would still
        // lie in the working directory in the third. Removing a file that is not there just
        // returns false.
        QFile::remove(workingDir.filePath("100all.dat"));
        QFile::remove(programDir.filePath("100all.dat"));
        if (c.poems > 0) {
            // Binds to one of the two existing folders; a QTemporaryDir cannot be copied.
            const QTemporaryDir &dir = c.inProgram ? programDir : workingDir;
            ASSERT_TRUE(writePoemFile(dir.filePath("100all.dat"), syntheticPoems(c.poems)));
        }
        open(twentyPlayed, false);
        click("Command5");
        if (c.message.isEmpty()) {
            EXPECT_TRUE(notifier.messages.isEmpty());
            EXPECT_EQ(rankingView()->toPlainText(), twentyRanking);
        } else {
            // Fatal, because the next lines read the first message and must not do so on an empty
            // list.
            ASSERT_EQ(notifier.messages.size(), 1);
            EXPECT_TRUE(notifier.messages[0].contains(u"100all.dat"_qs));
            EXPECT_TRUE(notifier.messages[0].contains(c.message))
                << notifier.messages[0].toStdString();
            EXPECT_FALSE(rankingView()->isVisible());
        }
        notifier.messages.clear();
        form.reset();
    }
}

// Eight digits is a minimum, not a fixed width: 850 is padded to 00000850, while 123456789 keeps
// all nine. 1e20 is beyond any 64-bit integer and must still come out in full, without an
// exponent.
TEST(RankingLine, ScoreHasAtLeastEightDigitsThenIdAndPoem)
{
    struct Case
    {
        double score;
        // An id may be a number or text; either is put between the brackets as it stands.
        RecordItem id;
        QString expected;
    };
    const Case cases[] = {
        {850, 3, u"00000850 [3] 歌"_qs},
        {0, 1, u"00000000 [1] 歌"_qs},
        {12345678, 100, u"12345678 [100] 歌"_qs},
        {123456789, 5, u"123456789 [5] 歌"_qs},
        {1e20, 5, u"100000000000000000000 [5] 歌"_qs},
        {99998, u"十"_qs, u"00099998 [十] 歌"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        PoemRecord poem;
        poem.id = c.id;
        poem.uta = u"歌"_qs;
        EXPECT_EQ(rankingLine(c.score, poem), c.expected);
    }
}

// ---- The reset --------------------------------------------------------------------------------

// A reset takes effect at once: the weights, the saved scores the ranking reads and the sums
// start over, score.dat has them before any close, and the drill that follows draws by them.
TEST_F(RankingTest, YesResetsEveryScoreAtOnceForTheRankingTheFileAndTheNextDrill)
{
    open(twentyPlayed);
    questioner.answer = true;
    click("Command3");

    EXPECT_EQ(questioner.questions, QStringList{resetQuestion});
    EXPECT_EQ(notifier.messages, QStringList{resetDone});
    // The weights in use and the saved scores are held separately, and the reset has to reach both
    // as well as the total. The sums are of whole numbers far below the limit of a double's
    // precision, so comparing them exactly is sound.
    EXPECT_EQ(engine().weight(), QList<double>(poemCount, unplayedWeight));
    EXPECT_EQ(engine().savedScore(), QList<double>(poemCount, unplayedWeight));
    EXPECT_EQ(engine().totalWeight(), poemCount * unplayedWeight);
    // Polled, since the file need not be written yet when the click returns. The window is still
    // open here, so the write cannot come from closing it.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return readBytes(scoreFile()) == scoreFileBytes(playedWeights({}), "0,2,1"); }));

    // Drops the message about the reset, so that the next comparison sees only the answer to
    // Command5.
    notifier.messages.clear();
    click("Command5");
    EXPECT_EQ(notifier.messages, QStringList{tooFewPlayed});
    EXPECT_FALSE(rankingView()->isVisible());

    QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
    ASSERT_TRUE(engine().started());
    // The last running sum is the total of the weights the drill draws by; had it kept any of the
    // old scores, it would differ.
    EXPECT_EQ(engine().cumWeight().last(), poemCount * unplayedWeight);
}

TEST_F(RankingTest, AResetStaysAfterARestart)
{
    open(twentyPlayed);
    questioner.answer = true;
    click("Command3");
    form->close();
    // Read with no wait: the file has to be complete by the time close() returns.
    EXPECT_EQ(readBytes(scoreFile()), scoreFileBytes(playedWeights({}), "0,2,1"));

    form.reset();
    notifier.messages.clear();
    // Not open(), which would write the twenty played scores back and hide a reset that was lost.
    openWindow();
    click("Command5");
    EXPECT_EQ(notifier.messages, QStringList{tooFewPlayed});
}

TEST_F(RankingTest, NoChangesNothing)
{
    open(twentyPlayed);
    // Copies, not references, so that they still hold the state from before the click when
    // compared below.
    const QList<double> weights = engine().weight();
    const QList<double> saved = engine().savedScore();
    questioner.answer = false;
    click("Command3");
    EXPECT_EQ(questioner.questions, QStringList{resetQuestion});
    EXPECT_TRUE(notifier.messages.isEmpty());
    EXPECT_EQ(engine().weight(), weights);
    EXPECT_EQ(engine().savedScore(), saved);
    click("Command5");
    EXPECT_EQ(rankingView()->toPlainText(), twentyRanking);
    form->close();
    // Closing after a No must leave the twenty played scores in the file as they were.
    EXPECT_EQ(readBytes(scoreFile()), scoreFileBytes(playedWeights(twentyPlayed), "0,2,1"));
}

// The window's own boxes, as the learner meets them: the question is one of はい and いいえ with
// いいえ under Enter, and after はい the ranking goes by the reset scores with no restart.
TEST_F(RankingTest, TheRealQuestionDefaultsToNoAndYesShowsInTheRankingAtOnce)
{
    // Has to come before open(), which chooses between the fakes and the window's own boxes.
    realBoxes = true;
    open(twentyPlayed);
    // Looks for the visible box afresh at each call instead of keeping a pointer, because one box
    // gives way to the next during the test and a closed one may be deleted.
    const auto box = [this]() -> QMessageBox * {
        for (QMessageBox *b : form->findChildren<QMessageBox *>()) {
            if (b->isVisible())
                return b;
        }
        return nullptr;
    };

    click("Command3");
    // The box is up although the click has already returned, so the question must not block in an
    // event loop of its own; if it did, this line would not be reached until someone answered.
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->text(), resetQuestion);
    EXPECT_EQ(box()->defaultButton(), box()->button(QMessageBox::No));
    QStringList buttons;
    for (QAbstractButton *b : box()->buttons())
        buttons.append(b->text());
    // Sorted so that the order in which the box lists its buttons does not matter; い comes before
    // は in code point order.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{u"いいえ(&N)"_qs, u"はい(&Y)"_qs}));
    EXPECT_FALSE(box()->text().contains(u"再起動"_qs));
    QTest::keyClick(box(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box() == nullptr; }));
    // Enter has pressed the default button, No, so the played weights are unchanged.
    EXPECT_EQ(engine().weight(), playedWeights(twentyPlayed));

    click("Command3");
    ASSERT_NE(box(), nullptr);
    box()->button(QMessageBox::Yes)->click();
    // Waits for the text and not just for a box, since the question may still be showing. The null
    // check covers a moment with no box between the two.
    ASSERT_TRUE(QTest::qWaitFor([&] { return box() && box()->text() == resetDone; }));
    box()->button(QMessageBox::Ok)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box() == nullptr; }));

    click("Command5");
    ASSERT_TRUE(QTest::qWaitFor([&] { return box() && box()->text() == tooFewPlayed; }));
    EXPECT_FALSE(rankingView()->isVisible());
    box()->button(QMessageBox::Ok)->click();
}

TEST_F(RankingTest, BothCommandsDoNothingOnceADrillHasStarted)
{
    open(twentyPlayed);
    const QList<double> weights = engine().weight();
    QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
    ASSERT_TRUE(engine().started());
    // Set to Yes so that a question wrongly asked would go on to reset the scores and show up in
    // the weights.
    questioner.answer = true;
    // Calls click() on the button itself rather than sending a mouse event, so the command is
    // tried even though the drill may have hidden the button. A disabled button ignores it.
    button("Command3")->click();
    button("Command5")->click();
    EXPECT_TRUE(questioner.questions.isEmpty());
    EXPECT_TRUE(notifier.messages.isEmpty());
    EXPECT_EQ(engine().weight(), weights);
    // Not even made.
    EXPECT_EQ(rankingView(), nullptr);
}

// ---- The panel alone --------------------------------------------------------------------------

TEST(RankingPanelTest, EscAndEnterOnTheTextAskToCloseAndNoOtherKeyDoes)
{
    // Declared before the panel, so the panel is destroyed first and leaves its parent. The other
    // way round, the parent would delete a child that lives on the stack.
    QWidget clientArea;
    clientArea.resize(577, 168);
    RankingPanel panel(&clientArea);
    int closes = 0;
    // The signal is only counted; nothing in this test hides the panel in answer to it.
    QObject::connect(&panel, &RankingPanel::closeRequested, [&] { ++closes; });
    clientArea.show();
    panel.showRanking(u"得意札TOP10"_qs);
    auto *text = panel.findChild<QPlainTextEdit *>(QStringLiteral("Text2"));
    ASSERT_NE(text, nullptr);
    struct Case
    {
        Qt::Key key;
        bool closes;
    };
    for (const Case &c :
         {Case{Qt::Key_Escape, true}, Case{Qt::Key_Return, true}, Case{Qt::Key_Enter, true},
          Case{Qt::Key_Space, false}, Case{Qt::Key_A, false}, Case{Qt::Key_Down, false}}) {
        SCOPED_TRACE(c.key);
        closes = 0;
        // The window's Esc shortcut never sees a closing key: its override is taken here.
        QKeyEvent override(QEvent::ShortcutOverride, c.key, Qt::NoModifier);
        // The event starts out ignored, so if it is accepted afterwards, the text or a filter on
        // it has done so.
        override.ignore();
        QApplication::sendEvent(text, &override);
        EXPECT_EQ(override.isAccepted(), c.closes);
        // Taking the override only claims the key; the press that follows is what asks to close.
        // Acting on both would count two requests for one key.
        EXPECT_EQ(closes, 0);
        QTest::keyClick(text, c.key);
        EXPECT_EQ(closes, c.closes ? 1 : 0);
        // The text stays as it was after every key, so A and Space neither type into the view nor
        // close it.
        EXPECT_EQ(text->toPlainText(), u"得意札TOP10"_qs);
    }
    // The X asks the same.
    closes = 0;
    QTest::mouseClick(panel.findChild<QPushButton *>(QStringLiteral("Command6")), Qt::LeftButton);
    EXPECT_EQ(closes, 1);
}

} // namespace
