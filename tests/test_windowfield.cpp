// SPDX-License-Identifier: GPL-3.0-or-later
// 練習 > 一人取り in the window: the screen over the client area, the drill under it held and out
// of reach of the keys, and Esc back to where the learner was.

#include "window/field/fieldpanel.h"
#include "window/form1.h"

#include "drill/session/drillsession.h"

#include "drillfakes.h"
#include "panelfinding.h"
#include "windowbench.h"
#include "windowtesting.h"

#include <QAction>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class WindowFieldTest : public ::testing::Test, protected WindowBench
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(foldersReady());
        ASSERT_TRUE(showWindow());
    }
    void TearDown() override { form.reset(); }

    FieldPanel *screen() const { return byAccessibleName<FieldPanel>(*form, u"一人取り"_qs); }
    static void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
};

TEST_F(WindowFieldTest, TheMenuLaysTheScreenOverTheClientAreaAndEscLeavesIt)
{
    QAction *entry = form->findChild<QAction *>(QStringLiteral("fieldAction"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), u"一人取り(&T)…"_qs);
    entry->trigger();
    FieldPanel *panel = screen();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    QWidget *clientArea = form->findChild<QWidget *>(QStringLiteral("clientArea"));
    EXPECT_EQ(panel->geometry(), clientArea->rect());
    EXPECT_EQ(QApplication::focusWidget(), byAccessibleName<QLineEdit>(*panel, u"シード"_qs));
    EXPECT_TRUE(form->session().holds().has(HoldReason::KimarijiChange));
    entry->trigger();
    EXPECT_EQ(form->findChildren<FieldPanel *>().size(), 1);

    // A run: F2 and Esc stay with the screen; Esc ends the run, and again leaves the screen.
    press(Qt::Key_Return);
    EXPECT_EQ(panel->run().stage(), FieldRun::Stage::Reading);
    press(Qt::Key_F2);
    press(Qt::Key_Escape);
    EXPECT_EQ(panel->run().stage(), FieldRun::Stage::Over);
    ASSERT_TRUE(screen());
    press(Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !screen(); }));
    EXPECT_FALSE(form->session().holds().has(HoldReason::KimarijiChange));
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.messages.join(u'\n').toStdString();
}

} // namespace
