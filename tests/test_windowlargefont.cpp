// SPDX-License-Identifier: GPL-3.0-or-later
// The main window at the largest font it is made for and beyond: a font dots-per-inch of 144 (set
// for this program by its test) together with a 16 pt system font. The window's least size is the
// one it opens at and fits a 1280 × 800 screen; every control of the start panel, the settings
// panel and the drill panel lies inside the window, with its text whole.

#include "window/form1.h"

#include "drill/engine/drillengine.h"
#include "store/scorefile.h"

#include "drillfakes.h"
#include "scorefixture.h"
#include "textfit.h"
#include "windowbench.h"
#include "windowtesting.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class WindowLargeFontTest : public ::testing::Test, protected WindowBench
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(foldersReady());
        ASSERT_TRUE(writeBytes(scoreFilePath(programDir.path()),
                               scoreFileBytes(QList<double>(poemCount, 99999), "0,2,1")));
        QFont font = originalFont;
        font.setPointSizeF(16);
        QApplication::setFont(font);
    }

    void TearDown() override
    {
        form.reset();
        QApplication::setFont(originalFont);
    }

    void open()
    {
        form = std::make_unique<Form1>(environment());
        QSignalSpy shown(form.get(), &Form1::firstFrameShown);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_TRUE(shown.count() > 0 || shown.wait(5000));
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return control<QLabel>("drillSetLine")->text().contains(u"枚"); }));
    }

    template <typename T = QWidget> T *control(const QString &name) const
    {
        return form->findChild<T *>(name);
    }

    const QFont originalFont = QApplication::font();
};

// The controls of `panel` shown but lying, wholly or in part, outside `area`.
QStringList outside(const QWidget &panel, const QWidget &area)
{
    QStringList found;
    const QRect room = area.rect();
    for (const QWidget *w : panel.findChildren<QWidget *>()) {
        if (w->objectName().isEmpty() || !w->isVisibleTo(&area) || !w->parentWidget()->isVisible())
            continue;
        const QRect at(w->mapTo(&area, QPoint(0, 0)), w->size());
        if (!room.contains(at))
            found.append(w->objectName());
    }
    return found;
}

TEST_F(WindowLargeFontTest, TheWindowOpensAtItsLeastSizeWithinASmallScreenAndEveryControlInIt)
{
    open();
    // 1280 × 800 device pixels, at 1.5 each where the font dots-per-inch is 144.
    const QSize screen = QSize(1280, 800) / form->devicePixelRatioF();
    const QSize opened = form->size();
    EXPECT_EQ(form->minimumSize(), opened);
    EXPECT_LE(form->frameGeometry().width(), screen.width());
    EXPECT_LE(form->frameGeometry().height(), screen.height());
    const QWidget *area = control("clientArea");
    EXPECT_EQ(outside(*control("Frame1"), *area), QStringList()) << "start panel";

    QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton);
    ASSERT_TRUE(control("Frame2")->isVisible());
    EXPECT_EQ(outside(*control("Frame1"), *area), QStringList()) << "settings panel";
    // Kept narrower than their texts would make it, the lines wrap and the buttons take the
    // room beside them.
    EXPECT_EQ(cutTexts(*form), QStringList());
    EXPECT_EQ(form->minimumSize(), opened);
    QTest::mouseClick(control<QPushButton>("Command4"), Qt::LeftButton);

    QTest::mouseClick(modeButtonOf(*form, 0), Qt::LeftButton);
    ASSERT_TRUE(waitForState(*form, u"出題中"_qs));
    EXPECT_EQ(outside(*control("drillPanel"), *area), QStringList()) << "drill panel";
    EXPECT_LE(form->frameGeometry().width(), screen.width());
    EXPECT_LE(form->frameGeometry().height(), screen.height());

    // Made larger, the window keeps its least size and the question its face.
    const int questionPoints = control("Label1")->font().pointSize();
    QTest::qWait(0);
    const QSize least = form->minimumSize();
    form->resize(form->size() + QSize(200, 100));
    QTest::qWait(0);
    EXPECT_EQ(form->minimumSize(), least);
    EXPECT_EQ(control("Label1")->font().pointSize(), questionPoints);
}

} // namespace
