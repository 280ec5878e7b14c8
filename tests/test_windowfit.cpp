// SPDX-License-Identifier: GPL-3.0-or-later
// The main window at the usual font and at a large one: every text shown whole, the window within
// a 1280 × 800 screen, the drill's controls growing with it; the start panel's line of the
// 出題範囲, its hint at 友札判定, its access keys and the order of its keys. Offscreen, with the
// committed poem file in a temporary working folder.

#include "window/form1.h"

#include "window/controls/formbutton.h"
#include "window/controls/formcontrols.h"
#include "window/panels/drillpanel.h"

#include "drill/engine/drillengine.h"
#include "drill/session/drillsession.h"
#include "drill/sets/drillset.h"
#include "store/preferences.h"
#include "store/scorefile.h"

#include "drillfakes.h"
#include "scorefixture.h"
#include "textfit.h"
#include "windowbench.h"
#include "windowtesting.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString joined(const QStringList &lines)
{
    return lines.join(u'\n');
}

class WindowFitTest : public ::testing::Test, protected WindowBench
{
protected:
    void SetUp() override { ASSERT_TRUE(foldersReady()); }

    void TearDown() override
    {
        form.reset();
        QApplication::setFont(originalFont);
    }

    void setPreferences(const QStringList &drillSet, bool tomofudaJudging)
    {
        Preferences preferences;
        preferences.drillSet = drillSet;
        preferences.tomofudaJudging = tomofudaJudging;
        ASSERT_TRUE(savePreferences(preferencesFilePath(programDir.path()), preferences));
    }

    // Opens the window and waits until the first frame is up and the poem file counted; unless
    // it is the first start, with scores of a learner who has played before.
    void open(bool firstStart = false)
    {
        if (!firstStart && !QFile::exists(scoreFilePath(programDir.path()))) {
            ASSERT_TRUE(writeBytes(scoreFilePath(programDir.path()),
                                   scoreFileBytes(QList<double>(poemCount, 99999), "0,2,1")));
        }
        form = std::make_unique<Form1>(environment());
        QSignalSpy shown(form.get(), &Form1::firstFrameShown);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_TRUE(shown.count() > 0 || shown.wait(5000));
        ASSERT_TRUE(waitForSettingsPanel(*form));
        // The poem file is counted a turn later.
        ASSERT_TRUE(QTest::qWaitFor([this] { return drillSetLine().contains(u"枚"); }));
    }

    template <typename T = QWidget> T *control(const QString &name) const
    {
        return form->findChild<T *>(name);
    }

    QString drillSetLine() const { return control<QLabel>("drillSetLine")->text(); }

    const QFont originalFont = QApplication::font();
};

// ---- Every text whole, at the usual font and at 16 pt ------------------------------------------

TEST_F(WindowFitTest, NoTextIsCutOnAnyPanelAtTheUsualOrALargeFontAndTheWindowFitsTheScreen)
{
    // Enough poems played for the ranking.
    Scores scores;
    for (int i = 0; i < poemCount; ++i)
        scores.weights[i] = 100 + i;
    ASSERT_TRUE(saveScores(scoreFilePath(programDir.path()), scores, notifier));
    // 全札 with 友札判定 off: the hint shows too.
    setPreferences({}, false);

    for (const qreal points : {originalFont.pointSizeF(), 16.0}) {
        SCOPED_TRACE(points);
        QFont font = originalFont;
        font.setPointSizeF(points);
        QApplication::setFont(font);
        open();
        EXPECT_LE(form->frameGeometry().width(), 1280);
        EXPECT_LE(form->frameGeometry().height(), 800);
        ASSERT_TRUE(control("tomofudaHint")->isVisible());
        EXPECT_EQ(joined(cutTexts(*form)), QString()) << "start panel";

        QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton);
        ASSERT_TRUE(control("Frame2")->isVisible());
        EXPECT_EQ(joined(cutTexts(*form)), QString()) << "settings panel";

        QTest::mouseClick(control<QPushButton>("Command5"), Qt::LeftButton);
        ASSERT_TRUE(control("Text2")->isVisible());
        EXPECT_EQ(joined(cutTexts(*form)), QString()) << "ranking";
        // The view covers the client area, its X inside its top right corner.
        const QRect view = control("Text2")->geometry();
        EXPECT_EQ(view, control("clientArea")->rect());
        EXPECT_TRUE(view.contains(control("Command6")->geometry()));
        QTest::keyClick(control("Text2"), Qt::Key_Escape);

        QTest::mouseClick(modeButtonOf(*form, 0), Qt::LeftButton);
        ASSERT_TRUE(form->engine().started());
        // A pass shows the whole poem on the result line.
        QTest::keyClick(control("Text1"), Qt::Key_Return);
        ASSERT_TRUE(control<QLabel>("Label5")->text().startsWith(u"パス！"));
        EXPECT_EQ(joined(cutTexts(*form)), QString()) << "drill panel";
        form->close();
        form.reset();
    }
}

TEST_F(WindowFitTest, TheCardOfTheLowerPhraseModeIsWholeAtTheUsualAndALargeFont)
{
    for (const qreal points : {originalFont.pointSizeF(), 16.0}) {
        SCOPED_TRACE(points);
        QFont font = originalFont;
        font.setPointSizeF(points);
        QApplication::setFont(font);
        open();
        QTest::mouseClick(modeButtonOf(*form, 1), Qt::LeftButton);
        ASSERT_EQ(control<QLabel>("Label1")->text().count(u'\n'), 4);
        EXPECT_EQ(joined(cutTexts(*form)), QString());
        form.reset();
    }
}

TEST(DrillPanelFit, TheResultLineTakesTheLinesItsTextNeedsAndTheQuestionTheRest)
{
    QWidget area;
    area.resize(577, 168);
    auto *panel = new DrillPanel(&area);
    area.show();
    panel->resize(area.size());
    auto *resultLine = panel->findChild<QLabel *>("Label5");
    auto *question = panel->findChild<QLabel *>("Label1");
    const int oneLine = resultLine->height();
    const int questionHeight = question->height();
    // Longer than any 反応 and poem make it.
    const QString poem = u"正解！ 反応 0.52 秒 - 1.23 秒 - あきのたの かりほのいほの とまをあらみ "
                         u"わがころもでは つゆにぬれつつ"_qs;
    panel->setResultLine(poem + poem);
    EXPECT_EQ(joined(cutTexts(area)), QString());
    EXPECT_GT(resultLine->height(), oneLine);
    EXPECT_LT(question->height(), questionHeight);
    EXPECT_LE(question->geometry().bottom(), resultLine->geometry().top() + 1);
    // Back to one line, the question has its room again.
    panel->setResultLine(u"パス！"_qs);
    EXPECT_EQ(resultLine->height(), oneLine);
    EXPECT_EQ(question->height(), questionHeight);
}

TEST(FormButtonFit, ItsRoomFollowsItsTextAndItsFaceEachTimeTheyChange)
{
    // The width of the text is kept between the layouts' questions; a new text or face is
    // measured anew, and going back gives the first room again.
    QWidget area;
    auto *button = new FormButton(u"設定"_qs, &area);
    button->setFont(controlFont());
    const QSize shortText = button->sizeHint();
    button->setText(u"得意札・苦手札チェック"_qs);
    const QSize longText = button->sizeHint();
    EXPECT_GT(longText.width(), shortText.width());
    QFont larger = controlFont();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    button->setFont(larger);
    EXPECT_GT(button->sizeHint().width(), longText.width());
    EXPECT_GT(button->sizeHint().height(), longText.height());
    button->setFont(controlFont());
    button->setText(u"設定"_qs);
    EXPECT_EQ(button->sizeHint(), shortText);
    EXPECT_EQ(button->minimumSizeHint(), shortText);
}

TEST_F(WindowFitTest, TheQuestionAndTheAnswerBoxGrowWithTheWindow)
{
    open();
    QTest::mouseClick(modeButtonOf(*form, 0), Qt::LeftButton);
    const QSize question = control("Label1")->size();
    const QSize answer = control("Text1")->size();
    form->resize(form->width() + 300, form->height() + 200);
    QTest::qWait(0);
    EXPECT_EQ(control("Label1")->width(), question.width() + 300);
    EXPECT_EQ(control("Label1")->height(), question.height() + 200);
    EXPECT_EQ(control("Text1")->width(), answer.width() + 300);
    EXPECT_EQ(control("Text1")->height(), answer.height());
    // The answer box stays at the bottom, under the result line.
    EXPECT_EQ(control("Text1")->geometry().bottom(), control("clientArea")->height() - 4);
    // Smaller than the layout allows it does not go.
    form->resize(100, 50);
    QTest::qWait(0);
    EXPECT_GE(control("clientArea")->width(), 577);
    EXPECT_GE(control("clientArea")->height(), 168);
}

// ---- The start panel's line of the 出題範囲 -----------------------------------------------------

TEST_F(WindowFitTest, TheStartPanelNamesTheSetAndCountsWhatTheDrillDraws)
{
    const QString one = DrillSet::kimarijiLength(1).key();
    struct Case
    {
        QStringList kept;
        QString line;
        DrillSetChoice drilled;
    };
    const Case cases[] = {
        {{}, u"出題範囲：全札（100枚）"_qs, DrillSetChoice{}},
        {{one}, u"出題範囲：一字決まり（7枚）"_qs, DrillSetChoice{{DrillSet::kimarijiLength(1)}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kept.join(u',').toStdString());
        setPreferences(c.kept, true);
        open();
        EXPECT_EQ(drillSetLine(), c.line);
        EXPECT_EQ(form->engine().drillSet(), c.drilled);
        form.reset();
    }
}

TEST_F(WindowFitTest, TheLineFollowsAChosenSet)
{
    setPreferences({}, true);
    open();
    form->applyDrillSet(DrillSetChoice{{DrillSet::all(), DrillSet::kimarijiLength(1)}});
    EXPECT_EQ(drillSetLine(), u"出題範囲：一字決まり（7枚）"_qs);
    EXPECT_EQ(form->engine().drillSet(), DrillSetChoice{{DrillSet::kimarijiLength(1)}});
    // Kept as drilled, so the next start drills it too.
    EXPECT_EQ(loadPreferences(preferencesFilePath(programDir.path())).drillSet,
              QStringList({DrillSet::kimarijiLength(1).key()}));
}

// ---- The hint at 友札判定 -----------------------------------------------------------------------

TEST_F(WindowFitTest, TheHintShowsOnlyForASetWith友札AndJudgingOff)
{
    struct Case
    {
        QStringList kept;
        bool judging;
        bool hint;
    };
    const Case cases[] = {
        {{}, false, true}, // the hundred hold あさぼらけ twice
        {{}, true, false},
        {{DrillSet::kimarijiLength(1).key()}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kept.join(u',').toStdString() + (c.judging ? " on" : " off"));
        setPreferences(c.kept, c.judging);
        open();
        EXPECT_EQ(control("tomofudaHint")->isVisible(), c.hint);
        EXPECT_EQ(control("tomofudaHintButton")->isVisible(), c.hint);
        form.reset();
    }
}

TEST_F(WindowFitTest, TheHintsButtonTurnsJudgingOnAsTheMenuEntryDoes)
{
    setPreferences({}, false);
    open();
    auto *button = control<QPushButton>("tomofudaHintButton");
    ASSERT_TRUE(button->isVisible());
    EXPECT_EQ(button->accessibleName(), u"友札判定をオンにする"_qs);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(form->engine().tomofudaJudging());
    EXPECT_TRUE(control<QAction>("tomofudaJudgingAction")->isChecked());
    EXPECT_TRUE(loadPreferences(preferencesFilePath(programDir.path())).tomofudaJudging);
    EXPECT_FALSE(control("tomofudaHint")->isVisible());
    // Off again from the menu, the hint comes back.
    control<QAction>("tomofudaJudgingAction")->trigger();
    EXPECT_FALSE(form->engine().tomofudaJudging());
    EXPECT_TRUE(control("tomofudaHint")->isVisible());
}

// ---- Keys ---------------------------------------------------------------------------------------

TEST_F(WindowFitTest, AltUAndAltLStartTheModesWhoseNamesHaveNoKey)
{
    for (const auto &[key, mode] :
         {std::pair{Qt::Key_U, Mode::UpperPhrase}, std::pair{Qt::Key_L, Mode::LowerPhrase}}) {
        SCOPED_TRACE(int(mode));
        open();
        EXPECT_EQ(modeButtonOf(*form, int(mode))->accessibleName(),
                  mode == Mode::UpperPhrase ? u"上の句モード"_qs : u"下の句モード"_qs);
        QTest::keyClick(form.get(), key, Qt::AltModifier);
        // A button's access key clicks it as the mouse would, a moment later.
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->engine().started(); }));
        EXPECT_EQ(form->engine().mode(), mode);
        form.reset();
    }
}

TEST_F(WindowFitTest, TheFirstStartSaysWhatToDoAndWhereTheGuideIs)
{
    setPreferences({}, false);
    open(true);
    auto *line = control<QLabel>("firstStartLine");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    EXPECT_TRUE(line->text().contains(u"使い方"_qs));
    // The 友札 hint, which a beginner cannot use yet, waits; the line fits its place.
    EXPECT_FALSE(control("tomofudaHintButton")->isVisible());
    EXPECT_LE(line->heightForWidth(line->width()), line->height());
    // Once a drill has started, the line has done its work.
    QTest::mouseClick(modeButtonOf(*form, 0), Qt::LeftButton);
    ASSERT_TRUE(waitForState(*form, u"出題中"_qs));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(waitForState(*form, u"開始画面"_qs));
    EXPECT_FALSE(line->isVisible());
    EXPECT_TRUE(control("tomofudaHintButton")->isVisible());
    form.reset();

    // With scores saved, there is no such line.
    open();
    EXPECT_FALSE(control("firstStartLine")->isVisible());
}

TEST_F(WindowFitTest, TheEmptyAnswerBoxPromptsForTheFirstTenAnswers)
{
    setPreferences({}, false);
    open(true);
    QTest::mouseClick(modeButtonOf(*form, 0), Qt::LeftButton);
    ASSERT_TRUE(waitForState(*form, u"出題中"_qs));
    auto *box = control<QLineEdit>("Text1");
    EXPECT_EQ(box->placeholderText(),
              u"下の句をひらがなで入力して Enter（パスは空のまま Enter）"_qs);
    form->session().setPauseMilliseconds(0);
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(waitForState(*form, u"出題中"_qs));
        EXPECT_FALSE(box->placeholderText().isEmpty()) << i;
        QTest::keyClick(box, Qt::Key_Return); // a pass is an answer too
    }
    ASSERT_TRUE(waitForState(*form, u"出題中"_qs));
    EXPECT_TRUE(box->placeholderText().isEmpty());
    form.reset();

    // In lower-phrase mode it asks for the upper phrase; a learner with ten poems played has
    // seen it enough.
    ASSERT_TRUE(QFile::remove(scoreFilePath(programDir.path())));
    open(true);
    QTest::mouseClick(modeButtonOf(*form, 1), Qt::LeftButton);
    ASSERT_TRUE(waitForState(*form, u"出題中"_qs));
    EXPECT_TRUE(control<QLineEdit>("Text1")->placeholderText().startsWith(u"上の句を"_qs));
    form.reset();
    QList<double> played(poemCount, 99999);
    for (int i = 0; i < 10; ++i)
        played[i] = 300;
    ASSERT_TRUE(writeBytes(scoreFilePath(programDir.path()), scoreFileBytes(played, "0,2,1")));
    open();
    QTest::mouseClick(modeButtonOf(*form, 0), Qt::LeftButton);
    ASSERT_TRUE(waitForState(*form, u"出題中"_qs));
    EXPECT_TRUE(control<QLineEdit>("Text1")->placeholderText().isEmpty());
}

TEST_F(WindowFitTest, TabGoesDownThePanelThenThroughTheOpenSettings)
{
    setPreferences({}, false);
    open();
    // 設定 > 文字判定・ログ・スコア opens the panel where those settings live.
    control<QAction>("startPanelSettingsAction")->trigger();
    ASSERT_TRUE(control("Frame2")->isVisible());
    // The keys start where no key does harm, never on スコアの初期化.
    EXPECT_EQ(QApplication::focusWidget(), control("Combo2"));
    // 設定, under the open panel, is passed by; the 札流し button is not under it; after the
    // last control Tab goes round to the first, never to the answer box under the start panel.
    EXPECT_FALSE(control("passButton")->geometry().intersects(control("Frame2")->geometry()));
    const QList<QWidget *> order{modeButtonOf(*form, 0),        control("Combo1"),
                                 modeButtonOf(*form, 1),        control("passButton"),
                                 control("tomofudaHintButton"), control("Command4"),
                                 control("Command3"),           control("Combo2"),
                                 control("Command5"),           control("Check2"),
                                 modeButtonOf(*form, 0)};
    order.front()->setFocus(Qt::TabFocusReason);
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << i;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), control("Check2"));

    // Every control of the panel has an access key: Alt+J takes the keys to 文字判定, Alt+G
    // toggles ログをとる, Alt+X closes the panel.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_J, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), control("Combo2"));
    const bool logging = control<QCheckBox>("Check2")->isChecked();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return control<QCheckBox>("Check2")->isChecked() != logging; }, 2000));
    for (const char *name : {"Command4", "Command3", "Combo2", "Command5", "Check2"})
        EXPECT_TRUE(control(name)->toolTip().startsWith(u"Alt+"_qs)) << name;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !control("Frame2")->isVisible(); }, 2000));
    EXPECT_EQ(QApplication::focusWidget(), control("Command1"));
}

TEST_F(WindowFitTest, DuringADrillTheSettingsEntryChangesTheJudgedLengthFromTheNextQuestion)
{
    setPreferences({}, false);
    open();
    QTest::mouseClick(modeButtonOf(*form, 0), Qt::LeftButton);
    ASSERT_TRUE(waitForState(*form, u"出題中"_qs));
    form->session().setPauseMilliseconds(0);
    const int before = form->engine().judgedLength();
    auto *entry = control<QAction>("startPanelSettingsAction");
    ASSERT_TRUE(entry->isEnabled());
    entry->trigger();
    auto *dialog = control<QDialog>("judgedLengthDialog");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_FALSE(control("Frame2")->isVisible());
    auto *list = dialog->findChild<QComboBox *>("judgedLengthList");
    EXPECT_EQ(list->currentText(), QString::number(before));
    list->setCurrentIndex(list->findText(u"3"_qs));
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !control("judgedLengthDialog"); }, 2000));
    // The question on screen keeps its length; the settings panel and score.dat's setting follow.
    EXPECT_EQ(form->engine().judgedLength(), before);
    EXPECT_EQ(control<QComboBox>("Combo2")->currentText(), u"3"_qs);
    // The offscreen platform gives the window back no activation of its own.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ASSERT_TRUE(waitForState(*form, u"出題中"_qs));
    QTest::keyClick(control("Text1"), Qt::Key_Return); // a pass
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->engine().judgedLength() == 3; }, 2000));
}

} // namespace
