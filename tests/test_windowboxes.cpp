// SPDX-License-Identifier: GPL-3.0-or-later
// The window's own message boxes and dialogs: each opens without a loop of its own, holds the
// question while it is up, gives the answer box the keys back when it closes, and goes with the
// window at a close.
#include "window/boxes/dialoghold.h"
#include "window/boxes/holdingquestioner.h"
#include "window/boxes/messageboxnotifier.h"
#include "window/form1.h"
#include "window/panels/drillsetdialog.h"
#include "window/system/lastendnote.h"

#include "drill/engine/drillengine.h"
#include "drill/session/drillsession.h"
#include "store/scorefile.h"

#include "drillfakes.h"
#include "poemfixture.h"
#include "scorefixture.h"
#include "terminationrequest.h"
#include "windowtesting.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Poem 0 of the synthetic set answered right in upper-phrase mode.
const QString poem0Answer = u"しものく1"_qs;

class WindowBoxesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programDir.isValid());
        ASSERT_TRUE(workingDir.isValid());
        ASSERT_TRUE(writePoemFile(workingDir.filePath("100all.dat"), syntheticPoems()));
    }
    void TearDown() override { form.reset(); }

    // The window with its own boxes: only the tones and the draw are fakes.
    void open(bool watchSignals = false)
    {
        FormEnvironment env = testEnvironment(sound, notifier, random, programDir.path(),
                                              workingDir.path(), watchSignals);
        env.notifier = nullptr;
        env.questioner = nullptr;
        form = std::make_unique<Form1>(env);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_TRUE(waitForSettingsPanel(*form));
    }

    void startDrill(bool watchSignals = false)
    {
        open(watchSignals);
        QTest::mouseClick(modeButtonOf(*form, 0), Qt::LeftButton);
        ASSERT_TRUE(form->engine().started());
        ASSERT_TRUE(waitForState(*form, u"出題中"_qs));
    }

    QLineEdit *answerBox() const { return form->findChild<QLineEdit *>(QStringLiteral("Text1")); }
    QAction *action(const char *name) const
    {
        return form->findChild<QAction *>(QString::fromLatin1(name));
    }
    // The newest box or dialog up over the window.
    QDialog *modal() const
    {
        QDialog *newest = nullptr;
        if (form) {
            for (QDialog *dialog : form->findChildren<QDialog *>()) {
                if (dialog->isVisible())
                    newest = dialog;
            }
        }
        return newest;
    }
    static void closeBox(QDialog *dialog)
    {
        if (auto *box = qobject_cast<QMessageBox *>(dialog))
            box->button(QMessageBox::Ok)->click();
        else
            dialog->reject();
    }

    QTemporaryDir programDir;
    QTemporaryDir workingDir;
    Journal journal;
    FakeSound sound{journal};
    ScriptedRandom random; // always poem 0
    FakeNotifier notifier; // unused: the window's own boxes speak
    std::unique_ptr<Form1> form;
};

// What a box is seen doing from the program's event loop while it is up.
struct WhileUp
{
    bool triggerReturned{false};
    int loopLevel{-1};
    QPointer<QDialog> dialog;
    QString state;
    bool heldByDialog{false};
    bool inputKept{false};
    bool windowClosable{false};
    bool drillGoesOn{false};
};

TEST_F(WindowBoxesTest, EveryBoxOpensWithoutALoopOfItsOwnAndHoldsTheQuestionUntilClosed)
{
    for (const char *name : {"guideAction", "aboutAction", "drillSetAction", "passAction"}) {
        SCOPED_TRACE(name);
        startDrill();
        WhileUp seen;
        QEventLoop loop;
        // Run as the program runs: from its event loop, one level deep. A box with a loop of
        // its own would run the look below inside that loop, one level deeper, and the entry
        // would not have returned yet.
        QTimer::singleShot(0, form.get(), [&] {
            action(name)->trigger();
            seen.triggerReturned = true;
        });
        QTimer::singleShot(150, form.get(), [&] {
            seen.loopLevel = QThread::currentThread()->loopLevel();
            seen.dialog = modal();
            seen.state = form->accessibleDescription();
            seen.heldByDialog = form->session().holds().has(HoldReason::Dialog);
            // Qt refuses the close button of a window under a modal dialog.
            seen.windowClosable = QApplication::activeModalWidget() == nullptr && seen.dialog &&
                                  seen.dialog->windowModality() == Qt::NonModal;
            // The box is modeless, so the window's close button works; the window itself takes
            // no key, no click and no shortcut meanwhile (F2 would open the review).
            QTest::keyClick(form->windowHandle(), Qt::Key_F2);
            // Nor does Esc reach the drill beneath (練習をやめる).
            QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
            seen.drillGoesOn =
                form->engine().started() && form->session().state() != DrillState::StartPanel;
            QWidget *review = form->findChild<QWidget *>(QStringLiteral("reviewPanel"));
            seen.inputKept = !answerBox()->isEnabled() &&
                             !form->findChild<QMenuBar *>(QStringLiteral("menuBar"))->isEnabled() &&
                             !(review && review->isVisible());
            if (seen.dialog)
                closeBox(seen.dialog);
            loop.quit();
        });
        loop.exec();

        EXPECT_TRUE(seen.triggerReturned);
        EXPECT_EQ(seen.loopLevel, 1);
        EXPECT_NE(seen.dialog, nullptr);
        EXPECT_EQ(seen.state, u"一時停止中"_qs);
        EXPECT_TRUE(seen.heldByDialog);
        EXPECT_TRUE(seen.inputKept);
        EXPECT_TRUE(seen.windowClosable);
        EXPECT_TRUE(seen.drillGoesOn);

        // Closed: the hold goes, and the answer box has the keys again.
        EXPECT_TRUE(QTest::qWaitFor([this] { return modal() == nullptr; }));
        EXPECT_FALSE(form->session().holds().has(HoldReason::Dialog));
        // The offscreen platform gives the window no activation back, where a desktop does.
        form->activateWindow();
        ASSERT_TRUE(waitForState(*form, u"出題中"_qs));
        EXPECT_EQ(QApplication::focusWidget(), answerBox());
        QTest::sendKeyEvent(QTest::Click, answerBox(), Qt::Key_unknown, u"し"_qs, Qt::NoModifier);
        EXPECT_EQ(answerBox()->text(), u"し"_qs);
        form.reset();
    }
}

TEST_F(WindowBoxesTest, TwoBoxesHoldUntilTheLastOneCloses)
{
    startDrill();
    action("guideAction")->trigger();
    QPointer<QDialog> guide = modal();
    ASSERT_NE(guide, nullptr);
    action("aboutAction")->trigger();
    QPointer<QDialog> about = modal();
    ASSERT_NE(about, guide);
    closeBox(about);
    EXPECT_TRUE(QTest::qWaitFor([&] { return about == nullptr; }));
    EXPECT_TRUE(form->session().holds().has(HoldReason::Dialog));
    closeBox(guide);
    EXPECT_TRUE(QTest::qWaitFor([&] { return guide == nullptr; }));
    EXPECT_FALSE(form->session().holds().has(HoldReason::Dialog));
}

// A termination (SIGTERM; on Windows the end of the user's session) is handled as the close
// button: with a box up the window still closes at once, the
// box goes with it, so nothing keeps the program running, and every answer is in score.dat.
TEST_F(WindowBoxesTest, ATerminationWithABoxUpClosesEverythingAndKeepsTheAnswer)
{
    struct Case
    {
        const char *name;
        bool inDrill;
    };
    const Case cases[] = {{"guideAction", true},
                          {"drillSetAction", true},
                          {"Command3", false}}; // the reset's question, never answered
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<double> expected(poemCount, unplayedWeight);
        if (c.inDrill) {
            startDrill(true);
            form->session().setPauseMilliseconds(0);
            for (const QChar kana : poem0Answer)
                QTest::sendKeyEvent(QTest::Click, answerBox(), Qt::Key_unknown, QString(kana),
                                    Qt::NoModifier);
            QTest::keyClick(answerBox(), Qt::Key_Return);
            expected = form->engine().weight();
            ASSERT_LT(expected[0], unplayedWeight);
            action(c.name)->trigger();
        } else {
            ASSERT_TRUE(writeBytes(scoreFilePath(programDir.path()),
                                   scoreFileBytes(QList<double>(poemCount, 1234), "0,2,1")));
            expected = QList<double>(poemCount, 1234);
            open(true);
            QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("Command1")),
                              Qt::LeftButton);
            QTest::mouseClick(form->findChild<QPushButton *>(QString::fromLatin1(c.name)),
                              Qt::LeftButton);
        }
        QPointer<QDialog> box = modal();
        ASSERT_NE(box, nullptr);

        ASSERT_TRUE(requestTermination());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form->isVisible() && modal() == nullptr; }));
        EXPECT_TRUE(box == nullptr || !box->isVisible());
        EXPECT_EQ(readBytes(scoreFilePath(programDir.path())), scoreFileBytes(expected, "0,2,1"));
        form.reset();
    }
}

// A save that fails at close is said in a box of its own, which stays up after the window, so
// that the program ends only once it has been read.
TEST_F(WindowBoxesTest, ASaveThatFailsAtCloseIsSaidInABoxThatOutlivesTheWindow)
{
    open();
    const QString scoreFile = scoreFilePath(programDir.path());
    // A folder where the score file should be: no save can replace it, not even as root.
    ASSERT_TRUE(QFile::remove(scoreFile));
    ASSERT_TRUE(QDir().mkdir(scoreFile));
    form->close();
    EXPECT_FALSE(form->isVisible());
    QPointer<QMessageBox> box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->parentWidget(), nullptr);
    EXPECT_TRUE(box->text().contains(QDir::toNativeSeparators(scoreFile)));
    EXPECT_TRUE(box->text().contains(u"保存できませんでした"_qs));
    form.reset();
    ASSERT_NE(box, nullptr);
    box->button(QMessageBox::Ok)->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return box == nullptr; }));
}

// At a termination nothing may keep the program running: a save that fails is written out and
// kept for the next start, which says it once.
TEST_F(WindowBoxesTest, ASaveThatFailsAtATerminationShowsNoBoxAndIsSaidAtTheNextStart)
{
    open(true);
    const QString scoreFile = scoreFilePath(programDir.path());
    ASSERT_TRUE(QFile::remove(scoreFile));
    ASSERT_TRUE(QDir().mkdir(scoreFile));
    ASSERT_TRUE(takeLastEndNote(programDir.path()).isEmpty());
    ASSERT_TRUE(requestTermination());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }));
    QApplication::processEvents();
    for (QWidget *window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible()) << window->metaObject()->className();
    form.reset();

    const QString note = takeLastEndNote(programDir.path());
    EXPECT_TRUE(note.startsWith(u"前回の終了時にスコアファイル「"_qs)) << note.toStdString();
    EXPECT_TRUE(note.contains(QDir::toNativeSeparators(scoreFile)));
    EXPECT_TRUE(note.contains(u"を保存できませんでした"_qs));
    EXPECT_TRUE(takeLastEndNote(programDir.path()).isEmpty()) << "said twice";
    // Another folder's program has a note of its own.
    QTemporaryDir other;
    keepForNextStart(other.path(), u"ログファイルを閉じられませんでした。"_qs);
    EXPECT_TRUE(takeLastEndNote(programDir.path()).isEmpty());
    EXPECT_EQ(takeLastEndNote(other.path()),
              u"前回の終了時にログファイルを閉じられませんでした。"_qs);
}

// ---- The one count of open boxes -------------------------------------------------------------

// A questioner whose boxes the window does not see: it answers when told to.
class DeferredQuestioner : public Questioner
{
public:
    void askYesNo(const QString &, std::function<void(bool)> answered) override
    {
        pending.append(std::move(answered));
    }
    QList<std::function<void(bool)>> pending;
};

// Each box, a message, a question of the window's own or one it does not see, is held once
// while it is up and released once when it goes; an answer given twice releases nothing more.
TEST(DialogHoldTest, EachBoxIsHeldOnceAndReleasedOnce)
{
    QWidget window;
    window.show();
    QStringList changes;
    DialogHold hold([&](bool held) { changes.append(held ? u"held"_qs : u"released"_qs); });
    MessageBoxNotifier boxes(&window);
    boxes.setBoxOpened([&](QDialog *box) { hold.watch(box); });
    DeferredQuestioner unseen;
    HoldingQuestioner held(unseen, hold);
    QList<bool> answers;

    boxes.askYesNo(u"はいですか"_qs, [&](bool yes) { answers.append(yes); });
    EXPECT_EQ(hold.openCount(), 1);
    QPointer<QMessageBox> question = window.findChild<QMessageBox *>(QStringLiteral("question"));
    ASSERT_NE(question, nullptr);
    question->button(QMessageBox::Yes)->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return question == nullptr; }));
    EXPECT_EQ(answers, QList<bool>{true});
    EXPECT_EQ(changes, (QStringList{u"held"_qs, u"released"_qs}));
    EXPECT_EQ(hold.openCount(), 0);

    changes.clear();
    boxes.notify(u"お知らせ"_qs);
    EXPECT_EQ(changes, QStringList{u"held"_qs});
    QPointer<QMessageBox> message = window.findChild<QMessageBox *>();
    ASSERT_NE(message, nullptr);
    message->button(QMessageBox::Ok)->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return message == nullptr; }));
    EXPECT_EQ(changes, (QStringList{u"held"_qs, u"released"_qs}));

    changes.clear();
    answers.clear();
    held.askYesNo(u"はいですか"_qs, [&](bool yes) { answers.append(yes); });
    held.askYesNo(u"いいえですか"_qs, [&](bool yes) { answers.append(yes); });
    EXPECT_EQ(hold.openCount(), 2);
    ASSERT_EQ(unseen.pending.size(), 2);
    unseen.pending[1](false);
    unseen.pending[1](false);
    EXPECT_EQ(hold.openCount(), 1);
    unseen.pending[0](true);
    EXPECT_EQ(hold.openCount(), 0);
    EXPECT_EQ(answers, (QList<bool>{false, false, true}));
    EXPECT_EQ(changes, (QStringList{u"held"_qs, u"held"_qs, u"released"_qs, u"released"_qs}));
}

} // namespace
