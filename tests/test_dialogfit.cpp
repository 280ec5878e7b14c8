// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs at the default font and at 16 pt, on the offscreen platform: 出題範囲 and 使い方 fit
// a 1280 × 800 screen with no text cut, 出題範囲's lists wrap instead of scrolling sideways, and
// 使い方 scrolls a long guide inside itself and closes by its button or Esc.

#include "window/boxes/guidedialog.h"
#include "window/boxes/helptexts.h"
#include "window/panels/drillsetdialog.h"

#include "drill/poems/poemfile.h"

#include "textfit.h"
#include "windowtesting.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

// Runs `check` at the default font and at 16 pt, the font put back after.
template <typename Check> void atEachFontSize(Check check)
{
    const QFont original = QApplication::font();
    for (const qreal points : {original.pointSizeF(), 16.0}) {
        SCOPED_TRACE(points);
        ASSERT_GT(points, 0);
        QFont font = original;
        font.setPointSizeF(points);
        QApplication::setFont(font);
        check();
    }
    QApplication::setFont(original);
}

DrillSetContext poemFileContext()
{
    DrillSetContext context;
    context.poems = readPoemFile(QStringLiteral(MIROKASA_SOURCE_DIR "/data/100all.dat")).poems;
    context.weights = QList<double>(poemCount, unplayedWeight);
    return context;
}

// Whether the check boxes of `dialog` lie inside the scrolled page and none covers another.
QStringList overlappingBoxes(const DrillSetDialog &dialog)
{
    const auto *scroll = dialog.findChild<QScrollArea *>("setsScroll");
    const QWidget *page = scroll->widget();
    QStringList found;
    const QList<QCheckBox *> boxes = page->findChildren<QCheckBox *>();
    QList<QRect> placed;
    for (const QCheckBox *box : boxes) {
        const QRect at(box->mapTo(page, QPoint(0, 0)), box->size());
        if (!page->rect().contains(at))
            found.append(box->text() + QStringLiteral(" outside"));
        for (const QRect &other : std::as_const(placed)) {
            if (other.intersects(at))
                found.append(box->text() + QStringLiteral(" over another"));
        }
        placed.append(at);
    }
    return found;
}

TEST(DrillSetDialogFit, FitsASmallScreenAndWrapsItsListsInsteadOfScrollingSideways)
{
    const DrillSetContext context = poemFileContext();
    ASSERT_EQ(context.poems.size(), poemCount);
    atEachFontSize([&] {
        DrillSetDialog dialog(context, DrillSetChoice{});
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_TRUE(fitsSmallScreen(dialog.sizeHint())) << dialog.sizeHint().width();
        EXPECT_TRUE(fitsSmallScreen(dialog.minimumSizeHint()));
        EXPECT_TRUE(fitsSmallScreen(dialog.size()));
        auto *scroll = dialog.findChild<QScrollArea *>("setsScroll");
        ASSERT_TRUE(scroll);
        // At the size it opens at, and made narrow, every box keeps its whole text and the page
        // is never wider than its view.
        for (const int width : {dialog.width(), dialog.minimumSizeHint().width()}) {
            SCOPED_TRACE(width);
            dialog.resize(width, dialog.height());
            QTest::qWait(0);
            EXPECT_EQ(cutTexts(dialog), QStringList());
            EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());
            EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
            EXPECT_EQ(overlappingBoxes(dialog), QStringList());
        }
        // Every number field has a name to be read out; the boxes are named by their texts.
        for (const QAbstractSpinBox *field : dialog.findChildren<QAbstractSpinBox *>()) {
            EXPECT_FALSE(field->accessibleName().isEmpty()) << field->objectName().toStdString();
        }
    });
}

TEST(GuideDialogFit, FitsASmallScreenAndScrollsALongGuideInsideItself)
{
    const QString guide = usageGuide(QStringLiteral("/program"), QStringLiteral("/work"));
    ASSERT_FALSE(guide.isEmpty());
    atEachFontSize([&] {
        GuideDialog dialog(guide + QString(QStringLiteral("\n\nもう一段落。")).repeated(40));
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_TRUE(fitsSmallScreen(dialog.sizeHint()));
        EXPECT_TRUE(fitsSmallScreen(dialog.minimumSizeHint()));
        EXPECT_TRUE(fitsSmallScreen(dialog.size()));
        EXPECT_EQ(cutTexts(dialog), QStringList());
        QTextBrowser *text = dialog.textView();
        EXPECT_EQ(text->toPlainText(),
                  guide + QString(QStringLiteral("\n\nもう一段落。")).repeated(40));
        // The text scrolls up and down inside its box, and never sideways.
        EXPECT_GT(text->verticalScrollBar()->maximum(), 0);
        EXPECT_EQ(text->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(text->accessibleName(), "使い方の説明");
        EXPECT_EQ(dialog.findChild<QPushButton *>("guideClose")->accessibleName(), "閉じる");
    });
}

TEST(GuideDialogClose, TheButtonAndEscCloseIt)
{
    struct Case
    {
        const char *name;
        std::function<void(GuideDialog &)> close;
    };
    const Case cases[] = {
        {"閉じる", [](GuideDialog &d) { d.findChild<QPushButton *>("guideClose")->click(); }},
        {"Esc", [](GuideDialog &d) { QTest::keyClick(d.textView(), Qt::Key_Escape); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GuideDialog dialog(QStringLiteral("短い説明"));
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        // A lone close request is now and then dropped here: it is made again until it holds.
        for (int attempt = 0; attempt < 3 && dialog.isVisible(); ++attempt) {
            c.close(dialog);
            if (QTest::qWaitFor([&] { return !dialog.isVisible(); }, 1000))
                break;
        }
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
}

} // namespace
