// SPDX-License-Identifier: GPL-3.0-or-later
// 札流し, its results screen, 練習をやめる and the pause settings in the window, on the offscreen
// platform, with the committed poem file in a temporary working folder.
#include "window/form1.h"

#include "drill/engine/drillengine.h"
#include "drill/session/drillsession.h"
#include "store/preferences.h"
#include "window/results/passdialog.h"
#include "window/results/resultspanel.h"

#include "drillfakes.h"
#include "windowbench.h"
#include "windowtesting.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PassWindowTest : public ::testing::Test, protected WindowBench
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(foldersReady());
        Preferences three;
        three.drillSet = QStringList{u"range:1-3"_qs};
        ASSERT_TRUE(savePreferences(preferencesFile(), three));
        ASSERT_TRUE(showWindow());
    }
    void TearDown() override { form.reset(); }

    QString preferencesFile() const { return preferencesFilePath(programDir.path()); }
    QString state() const { return form->accessibleDescription(); }
    template <typename W = QWidget> W *control(const char *name) const
    {
        return form->findChild<W *>(QString::fromLatin1(name));
    }
    QLineEdit *answerBox() const { return control<QLineEdit>("Text1"); }

    // Sets up a pass from the start panel's button, with `settings`, and starts it.
    void startPass(int countIndex = 3, bool repeat = false)
    {
        QTest::mouseClick(control<QPushButton>("passButton"), Qt::LeftButton);
        auto *dialog = form->findChild<PassDialog *>();
        // A failed ASSERT leaves this helper, not the test that called it.
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isVisible());
        // The click has returned with the dialog open, so setting up a pass must neither block nor
        // leave the start state.
        EXPECT_EQ(state(), u"開始画面"_qs);
        // Index 3 is the entry for every card: the first test finds a count of 0 in the
        // preferences afterwards, and 0 plans the whole set.
        dialog->findChild<QComboBox *>(u"passCountList"_qs)->setCurrentIndex(countIndex);
        dialog->findChild<QCheckBox *>(u"passRepeatMistakes"_qs)->setChecked(repeat);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"passStartButton"_qs), Qt::LeftButton);
        form->activateWindow();
        ASSERT_TRUE(waitForState(*form, u"出題中"_qs));
    }
    // Types `text` and Enter, and waits for the feedback to end.
    void answer(const QString &text)
    {
        ASSERT_TRUE(waitForState(*form, u"出題中"_qs));
        // Set before Enter, so that the feedback Enter starts has no added pause.
        form->session().setPauseMilliseconds(0);
        answerBox()->setText(text);
        QTest::keyClick(answerBox(), Qt::Key_Return);
        // Waits for the feedback to go and not for a next question, since the last card of a pass
        // leads to the results.
        ASSERT_TRUE(QTest::qWaitFor([this] { return state() != u"判定表示中"_qs; }));
    }
    QString rightAnswer() const
    {
        // Looked up by the current poem, so call it while the question it is meant for is the
        // current one.
        return form->engine().answerText().value(form->engine().current());
    }
    bool resultsShowing(const QString &figure) const
    {
        const auto *panel = control<ResultsPanel>("resultsPanel");
        // A hidden panel does not count, even if one of its labels still holds the figure of an
        // earlier pass.
        if (!panel || !panel->isVisible())
            return false;
        for (const QLabel *label : panel->findChildren<QLabel *>()) {
            if (label->text() == figure)
                return true;
        }
        return false;
    }
};

// One window goes through three passes and a drill in a row, so each part starts from the state
// the part before it left.
TEST_F(PassWindowTest, APassOverThreeCardsEndsOnTheResultsWhoseButtonsWork)
{
    startPass();
    QList<int> asked;
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral("札流し %1 / 3").arg(i)))
            << form->windowTitle().toStdString();
        asked.append(form->engine().current());
        answer(rightAnswer());
    }
    // The cards come in the order drawn, so they are sorted to check just that each of the three
    // came once.
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (QList<int>{0, 1, 2}));
    ASSERT_EQ(state(), u"結果表示中"_qs);
    EXPECT_TRUE(resultsShowing(u"正解 3 / 3"_qs));
    EXPECT_TRUE(form->windowTitle().contains(u"結果　正解 3 / 3"_qs));
    // The keys are the results' now, and 間違えた札だけ has nothing to drill.
    EXPECT_TRUE(control("resultsPanel")->isAncestorOf(QApplication::focusWidget()));
    EXPECT_FALSE(control("mistakesButton")->isEnabled());

    // もう一度: the same pass again; stopped after a wrong answer and a pass, its results.
    QTest::mouseClick(control<QPushButton>("againButton"), Qt::LeftButton);
    ASSERT_TRUE(waitForState(*form, u"出題中"_qs));
    EXPECT_FALSE(control("resultsPanel")->isVisible());
    EXPECT_TRUE(form->windowTitle().endsWith(u"札流し 1 / 3"_qs));
    // Both answers go to the same card: a wrong one leaves it in place, and the empty one passes
    // it. Without repeats that is one card done and none right, 正解 0 / 1. The text has seven
    // characters, more than the five needed here, so it is judged and not turned down as short.
    answer(u"まちがいですよ"_qs);
    answer(QString());
    // Taken before the stop, to compare with the card the next pass asks.
    const int passed = form->engine().mistakenThisRun().value(0);
    form->findChild<QAction *>(u"stopAction"_qs)->trigger();
    ASSERT_EQ(state(), u"結果表示中"_qs);
    EXPECT_TRUE(resultsShowing(u"正解 0 / 1"_qs));
    ASSERT_TRUE(control("mistakesButton")->isEnabled());

    // 間違えた札だけ: a pass over the one card that went wrong.
    QTest::mouseClick(control<QPushButton>("mistakesButton"), Qt::LeftButton);
    ASSERT_TRUE(waitForState(*form, u"出題中"_qs));
    EXPECT_TRUE(form->windowTitle().endsWith(u"札流し 1 / 1"_qs));
    EXPECT_EQ(form->engine().current(), passed);
    answer(rightAnswer());
    ASSERT_EQ(state(), u"結果表示中"_qs);
    EXPECT_TRUE(resultsShowing(u"正解 1 / 1"_qs));

    // 終わる by Esc: the start panel, and a drill of the other mode starts from it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_EQ(state(), u"開始画面"_qs);
    EXPECT_TRUE(control("Frame1")->isVisible());
    EXPECT_FALSE(control("resultsPanel")->isVisible());
    EXPECT_EQ(form->windowTitle(), QString::fromUtf16(programTitle));
    QTest::mouseClick(modeButtonOf(*form, 1), Qt::LeftButton);
    ASSERT_TRUE(waitForState(*form, u"出題中"_qs));
    EXPECT_EQ(form->engine().mode(), Mode::LowerPhrase);
    // The pass's settings are kept for the next one.
    EXPECT_EQ(loadPreferences(preferencesFile()).passCount, 0);
}

TEST_F(PassWindowTest, TheCaptionAndTheResultsCountAlikeAndTheResultsTakeTheirRoom)
{
    const QSize before = form->size();
    startPass(3, true); // every card, 間違えた札をもう一度
    // The first card right only after two wrong answers; it comes back at the end.
    const int missed = form->engine().current();
    answer(u"まちがいですよ"_qs);
    answer(u"まちがいでした"_qs);
    answer(rightAnswer());
    EXPECT_TRUE(form->windowTitle().contains(u" - 0 / 1問（やり直しで正解 1）"_qs))
        << form->windowTitle().toStdString();
    answer(rightAnswer());
    answer(rightAnswer());
    ASSERT_EQ(form->engine().current(), missed);
    answer(rightAnswer());
    ASSERT_EQ(state(), u"結果表示中"_qs);
    // The card back at the end is no new card: three asked, two right at once, two retries.
    EXPECT_TRUE(resultsShowing(u"正解 2 / 3（やり直しで正解 2）"_qs));
    EXPECT_TRUE(form->windowTitle().contains(u"結果　正解 2 / 3（やり直しで正解 2）"_qs))
        << form->windowTitle().toStdString();

    // The results take the room they need, and Tab stays on them.
    EXPECT_GT(form->height(), before.height());
    EXPECT_EQ(control("resultsPanel")->size(), control("resultsPanel")->parentWidget()->size());
    control("finishButton")->setFocus();
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(control("resultsPanel")->isAncestorOf(QApplication::focusWidget()));
        EXPECT_NE(QApplication::focusWidget(), answerBox());
    }

    // 間違えた札だけ, stopped before its end: titled so, and the cards not asked are named.
    QTest::mouseClick(control<QPushButton>("mistakesButton"), Qt::LeftButton);
    ASSERT_TRUE(waitForState(*form, u"出題中"_qs));
    answer(u"まちがいですよ"_qs);
    form->findChild<QAction *>(u"stopAction"_qs)->trigger();
    ASSERT_EQ(state(), u"結果表示中"_qs);
    const QString heading = control<QLabel>("resultsHeading")->text();
    EXPECT_TRUE(heading.startsWith(u"札流し 途中で終了（"_qs) &&
                heading.endsWith(u"・間違えた札だけ）"_qs))
        << heading.toStdString();
    EXPECT_TRUE(resultsShowing(u"正解 0 / 1"_qs));
    QTest::mouseClick(control<QPushButton>("finishButton"), Qt::LeftButton);
    startPass(3, false);
    answer(rightAnswer());
    form->findChild<QAction *>(u"stopAction"_qs)->trigger();
    ASSERT_EQ(state(), u"結果表示中"_qs);
    EXPECT_TRUE(resultsShowing(u"正解 1 / 1"_qs));
    EXPECT_TRUE(resultsShowing(u"出題しなかった札 2枚（途中で終了）"_qs));

    // 終わる: the window is as it was, or as large as the start panel now needs, which shows
    // the 友札 hint once the first start is over (at a wider face than the designed one, as under
    // Wine, the hint's button widens the panel).
    QTest::mouseClick(control<QPushButton>("finishButton"), Qt::LeftButton);
    EXPECT_EQ(form->size(), before.expandedTo(form->minimumSize()));
}

TEST_F(PassWindowTest, AccessKeysAgreeAndNothingIsOfferedThatDoesNothing)
{
    auto *stop = form->findChild<QAction *>(u"stopAction"_qs);
    // On the start panel there is nothing to stop.
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_EQ(form->findChild<QAction *>(u"drillSetAction"_qs)->text(), u"出題範囲(&R)…"_qs);
    // The 札流し dialog's modes have the start panel's access keys.
    QTest::mouseClick(control<QPushButton>("passButton"), Qt::LeftButton);
    auto *dialog = form->findChild<PassDialog *>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QWidget *>(u"passUpperMode"_qs)->property("text").toString(),
              u"上の句モード(&U)"_qs);
    EXPECT_EQ(dialog->findChild<QWidget *>(u"passLowerMode"_qs)->property("text").toString(),
              u"下の句モード(&L)"_qs);
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"passStartButton"_qs), Qt::LeftButton);
    ASSERT_TRUE(waitForState(*form, u"出題中"_qs));
    EXPECT_TRUE(stop->isEnabled());
    stop->trigger();
    ASSERT_EQ(state(), u"開始画面"_qs);
    EXPECT_FALSE(stop->isEnabled());
}

TEST_F(PassWindowTest, EscEndsADrillAndAShortAnswerSaysWhatItLacks)
{
    QTest::mouseClick(modeButtonOf(*form, 0), Qt::LeftButton);
    ASSERT_TRUE(waitForState(*form, u"出題中"_qs));
    // Three characters with two lacking: the answer is judged at five. A short answer is not
    // counted as wrong, so the question stays open and the text stays in the box.
    answerBox()->setText(rightAnswer().left(3));
    QTest::keyClick(answerBox(), Qt::Key_Return);
    EXPECT_EQ(state(), u"出題中"_qs);
    EXPECT_EQ(control<QLabel>("Label5")->text(), u"あと 2 文字"_qs);
    EXPECT_EQ(answerBox()->text(), rightAnswer().left(3));
    // Wrong: at once, the card's other phrase, and the wrong character selected in the box.
    QString wrong = rightAnswer().left(6);
    // Puts a different character in third place whatever the card says: ぬ, or ね where ぬ already
    // stands. Counted from 0 that is position 2, where the selection must start.
    wrong[2] = wrong[2] == u'ぬ' ? u'ね' : u'ぬ';
    answerBox()->setText(wrong);
    QTest::keyClick(answerBox(), Qt::Key_Return);
    // This test leaves the pause at its default, so the feedback is still showing when the key
    // click returns.
    EXPECT_EQ(state(), u"判定表示中"_qs);
    const PoemRecord &asked = form->engine().poems()[form->engine().current()];
    EXPECT_TRUE(control<QLabel>("Label5")->text().contains(asked.shimonoku))
        << control<QLabel>("Label5")->text().toStdString();
    EXPECT_EQ(answerBox()->selectionStart(), 2);
    ASSERT_TRUE(waitForState(*form, u"出題中"_qs));

    QTest::keyClick(answerBox(), Qt::Key_Escape);
    EXPECT_EQ(state(), u"開始画面"_qs);
    EXPECT_TRUE(control("Frame1")->isVisible());
    // A plain drill goes straight back to the start panel, where a stopped pass shows its results
    // first.
    EXPECT_FALSE(form->engine().started());
    // No key reaches the answer box under the start panel.
    EXPECT_NE(QApplication::focusWidget(), answerBox());
}

TEST_F(PassWindowTest, ThePauseAndEnterForNextAreMenuEntriesKeptInTheIni)
{
    // The old pause by default: 1 s after the tones.
    EXPECT_EQ(form->session().pauseMilliseconds(), 1000);
    struct Case
    {
        const char *entry;
        int kept;
        int pause;
    };
    // Each pause is the kept number less 500: 2000 in the file gives 1500 in the session, and 500
    // gives 0. The default, 1500, comes last, so that choosing it is a real change from 3000.
    const Case cases[] = {
        {"nextQuestionPause500", 500, 0},      {"nextQuestionPause1000", 1000, 500},
        {"nextQuestionPause2000", 2000, 1500}, {"nextQuestionPause3000", 3000, 2500},
        {"nextQuestionPause1500", 1500, 1000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        auto *entry = form->findChild<QAction *>(QString::fromLatin1(c.entry));
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        EXPECT_TRUE(entry->isChecked());
        EXPECT_EQ(form->session().pauseMilliseconds(), c.pause);
        // Read from the file while the window is still open, so the choice must be saved at once
        // and not on closing.
        EXPECT_EQ(loadPreferences(preferencesFile()).nextQuestionPause, c.kept);
    }
    auto *enter = form->findChild<QAction *>(u"enterForNextAction"_qs);
    ASSERT_NE(enter, nullptr);
    // One trigger switches the entry on, so it starts off.
    enter->trigger();
    EXPECT_TRUE(form->session().waitsForEnter());
    EXPECT_TRUE(loadPreferences(preferencesFile()).enterForNext);
}

} // namespace
