// SPDX-License-Identifier: GPL-3.0-or-later
// 練習 > 出題範囲 and 設定 > 友札は決まるまで判定 in the window, on the offscreen platform, with
// the committed poem file in a temporary working folder.

#include "window/form1.h"
#include "window/panels/drillsetdialog.h"

#include "drill/session/drillsession.h"

#include "drill/engine/drillengine.h"
#include "store/preferences.h"

#include "drillfakes.h"
#include "windowbench.h"
#include "windowtesting.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString title = QString::fromUtf16(programTitle);
const QList<int> oneSoundPoems{17, 21, 56, 69, 76, 80, 86}; // indexes of poems 18 … 87

class DrillSetWindowTest : public ::testing::Test, protected WindowBench
{
protected:
    void SetUp() override { ASSERT_TRUE(foldersReady()); }

    void TearDown() override { form.reset(); }

    QString preferencesFile() const { return preferencesFilePath(programDir.path()); }

    // Opens the window and starts the upper-phrase drill; the first question is poem 1.
    void startDrill()
    {
        ASSERT_TRUE(showWindow());
        QPushButton *upper = modeButtonOf(*form, 0);
        ASSERT_NE(upper, nullptr);
        QTest::mouseClick(upper, Qt::LeftButton);
        ASSERT_TRUE(form->engine().started());
    }

    // Opens 練習 > 出題範囲 and hands the dialog to `act`, which closes it. The dialog is up, over
    // a window that goes on, when the menu entry returns.
    void withDialog(const std::function<void(DrillSetDialog &)> &act)
    {
        form->findChild<QAction *>(QStringLiteral("drillSetAction"))->trigger();
        QPointer<DrillSetDialog> dialog = form->findChild<DrillSetDialog *>();
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
        if (dialog && dialog->isVisible())
            dialog->reject();
        // The offscreen platform gives the window no activation back, where a desktop does.
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void answer(const QString &text)
    {
        auto *box = form->findChild<QLineEdit *>(QStringLiteral("Text1"));
        // The pause is a timer of its own; none is needed here.
        form->session().setPauseMilliseconds(0);
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Return);
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return form->accessibleDescription() != u"判定表示中"_qs; }));
    }

    QString resultLine() const
    {
        return form->findChild<QLabel *>(QStringLiteral("Label5"))->text();
    }
};

TEST_F(DrillSetWindowTest, TickingASetLimitsTheNextQuestionsAndNamesItInTheCaption)
{
    startDrill();
    ASSERT_EQ(form->engine().current(), 0);
    withDialog([](DrillSetDialog &dialog) {
        auto *all = dialog.findChild<QCheckBox *>(QStringLiteral("all"));
        auto *oneSound = dialog.findChild<QCheckBox *>(QStringLiteral("kimariji:1"));
        auto *count = dialog.findChild<QLabel *>(QStringLiteral("countLabel"));
        QPushButton *ok = nullptr;
        for (QPushButton *b : dialog.findChildren<QPushButton *>()) {
            if (b->text() == u"OK")
                ok = b;
        }
        ASSERT_TRUE(all && oneSound && count && ok);
        EXPECT_TRUE(all->isChecked());
        EXPECT_EQ(oneSound->text(), u"一字決まり（7）"_qs);
        EXPECT_EQ(count->text(), u"この範囲の札：100枚"_qs);
        all->click();
        EXPECT_EQ(count->text(), u"この範囲の札：0枚"_qs);
        EXPECT_FALSE(ok->isEnabled());
        oneSound->click();
        EXPECT_EQ(count->text(), u"この範囲の札：7枚"_qs);
        ASSERT_TRUE(ok->isEnabled());
        ok->click();
    });
    // The question on screen has no answer yet: nothing is counted.
    EXPECT_EQ(form->windowTitle(), title + u" - 0 / 0問 ［一字決まり］"_qs);
    EXPECT_EQ(loadPreferences(preferencesFile()).drillSet, QStringList{"kimariji:1"});

    // The question on screen stays; every one after it is a one-sound poem.
    for (double u : {0.0, 0.3, 0.6, 0.999}) {
        random.fractions = {u};
        answer(QString());
        EXPECT_TRUE(oneSoundPoems.contains(form->engine().current())) << form->engine().current();
    }
    EXPECT_EQ(form->engine().current(), 86);
    // A pass shows the caption before the next question is counted.
    EXPECT_EQ(form->windowTitle(), title + u" - 0 / 4問 ［一字決まり］"_qs);
}

TEST_F(DrillSetWindowTest, ARangeAndACancelledDialog)
{
    startDrill();
    withDialog([](DrillSetDialog &dialog) {
        dialog.findChild<QCheckBox *>(QStringLiteral("all"))->click();
        dialog.findChild<QCheckBox *>(QStringLiteral("rangeBox"))->click();
        dialog.findChild<QSpinBox *>(QStringLiteral("rangeFrom"))->setValue(10);
        dialog.findChild<QSpinBox *>(QStringLiteral("rangeTo"))->setValue(12);
        EXPECT_EQ(dialog.chosenCount(), 3);
        EXPECT_EQ(dialog.choice().toStringList(), QStringList{"range:10-12"});
        dialog.reject();
    });
    EXPECT_EQ(form->windowTitle(), title);
    EXPECT_FALSE(form->engine().limited());
    EXPECT_TRUE(loadPreferences(preferencesFile()).drillSet.isEmpty());
}

TEST_F(DrillSetWindowTest, TheKeptChoiceLimitsTheNextRunFromItsFirstQuestion)
{
    Preferences kept;
    kept.drillSet = {"range:50-50"};
    ASSERT_TRUE(savePreferences(preferencesFile(), kept));
    random.fractions = {0.0};
    startDrill();
    EXPECT_EQ(form->engine().current(), 49);
    answer(QString());
    EXPECT_EQ(form->windowTitle(), title + u" - 0 / 1問 ［50〜50番］"_qs);
    EXPECT_EQ(form->engine().current(), 49);
}

TEST_F(DrillSetWindowTest, AKeptSetThatCannotBeReadIsNamedOnceInPassingAndTheRestKept)
{
    Preferences kept;
    kept.drillSet = {"range:50-50", "kimariji:x", " sound : む ", "colour:紫"};
    ASSERT_TRUE(savePreferences(preferencesFile(), kept));
    random.fractions = {0.0};
    startDrill();
    ASSERT_EQ(notifier.passing.size(), 1) << notifier.messages.join(u'\n').toStdString();
    EXPECT_EQ(notifier.messages, notifier.passing);
    const QString message = notifier.passing.first();
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(preferencesFile())));
    EXPECT_TRUE(message.contains(u"「kimariji:x」、「colour:紫」"_qs)) << message.toStdString();
    EXPECT_FALSE(message.contains(u"range"_qs));
    EXPECT_FALSE(message.contains(u"sound"_qs));
    // The sets that read are drilled: poem 50 and the む poem (87).
    EXPECT_EQ(form->engine().drillSet().sets.size(), 2);
}

TEST_F(DrillSetWindowTest, TomofudaJudgingIsAMenuEntryKeptInTheIni)
{
    Preferences kept;
    kept.drillSet = {"range:1-1"};
    ASSERT_TRUE(savePreferences(preferencesFile(), kept));
    startDrill();
    auto *entry = form->findChild<QAction *>(QStringLiteral("tomofudaJudgingAction"));
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->isChecked());

    // At N = 5 poem 15's lower phrase passes for poem 1's; with the entry on it is named instead.
    answer(u"わがころもでにゆきはふりつつ"_qs);
    EXPECT_TRUE(resultLine().isEmpty()); // a correct answer's line is emptied after the pause
    EXPECT_EQ(form->engine().correctCount(), 1);
    entry->trigger();
    EXPECT_TRUE(form->engine().tomofudaJudging());
    EXPECT_TRUE(loadPreferences(preferencesFile()).tomofudaJudging);
    answer(u"わがころもでにゆきはふりつつ"_qs);
    EXPECT_TRUE(resultLine().startsWith(u"不正解！（15番の下の句）"_qs))
        << resultLine().toStdString();
    EXPECT_TRUE(resultLine().contains(u"友札判定：この札は 7 文字で判定します"_qs));
    EXPECT_EQ(form->engine().correctCount(), 1);
}

} // namespace
