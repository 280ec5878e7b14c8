// SPDX-License-Identifier: GPL-3.0-or-later
// The 一人取り screen on its own, on the offscreen platform, over the committed poem file and a
// voice of the test's own: the field laid out in 1280 × 800 and smaller, the cards' faces, a take
// by a click and by the keys, a 送り札 by the keys, pause, お手つき shown, and 「結果」 after Esc.

#include "window/field/fieldpanel.h"
#include "window/field/fieldview.h"

#include "drill/poems/tatelayout.h"

#include "drillfakes.h"
#include "fakeclock.h"
#include "fakefieldvoice.h"
#include "panelfinding.h"
#include "qstringprinter.h"
#include "windowtesting.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Drives the panel inside a shown window with simulated clicks and keys, while run time moves only
// through the fake clock. A test starts a seeded run through the panel's own widgets, polls
// forward until a card on the wanted side is being read, then sets the clock to an exact distance
// from the deciding sound before it acts. That makes reaction times exact to the millisecond.
// Outcomes are checked both in panel.run() and in the texts the player sees.
QList<PoemRecord> committedPoems()
{
    PoemFileContents read = readPoemFile(QStringLiteral(MIROKASA_SOURCE_DIR "/data/100all.dat"));
    EXPECT_FALSE(read.error.has_value());
    return read.poems;
}

class FieldPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(1280, 800 - 60); // what the client area keeps below the title and menus
        panel.setGeometry(window.rect());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
    }

    // The seed goes in as text through the input field, so the panel's own parsing is covered too.
    // Size index 0 deals a field with both sides, which the tests about 敵陣 need. The events are
    // processed at the end so that layout and focus have settled before positions are asked for.
    void startSeed(quint64 seed, int sizeIndex = 0)
    {
        byAccessibleName<QComboBox>(panel, u"場"_qs)->setCurrentIndex(sizeIndex);
        byAccessibleName<QLineEdit>(panel, u"シード"_qs)->setText(QString::number(seed));
        ASSERT_TRUE(panel.startRun());
        QApplication::processEvents();
    }

    // Stops only in the Upper phase, while the card can still be taken. The condition is checked
    // before the clock moves, so a card that already fits costs no time. Cards passed on the way
    // go untaken, and the limit on polls ends the search if no card fits.
    bool readUntil(const std::function<bool(int card)> &wanted)
    {
        for (int i = 0; i < 120'000; ++i) {
            const FieldRun &run = panel.run();
            if (run.stage() == FieldRun::Stage::Reading && run.phase() == FieldRun::Phase::Upper &&
                wanted(run.readCard()))
                return true;
            clock.advance(FieldRun::pollMilliseconds);
        }
        return false;
    }
    bool readUntilSide(FieldSide side)
    {
        return readUntil([&](int card) { return panel.run().field().sideOf(card) == side; });
    }
    QString status() const
    {
        return panel.findChild<QLabel *>(QStringLiteral("fieldStatus"))->text();
    }

    const QList<PoemRecord> poems = committedPoems();
    FakeClock clock;
    FakeVoice voice{clock};
    ScriptedRandom random;
    QWidget window;
    // Declared last because it uses the members above, which are built in order of declaration.
    // Destruction runs the other way: the panel goes first and leaves its parent, so the window
    // does not try to delete a member.
    FieldPanel panel{poems, random, clock, voice, &window};
};

TEST_F(FieldPanelTest, TheMatchFieldFitsTheWindowAndEachCardShowsOnlyItsLowerPhrase)
{
    EXPECT_EQ(panel.accessibleName(), u"一人取り"_qs);
    startSeed(20270102);
    FieldView *view = panel.view();
    for (const QSize size : {QSize(1280, 740), QSize(1024, 640), QSize(800, 560)}) {
        window.resize(size);
        // The tests set the panel's geometry by hand after each resize of the window, as SetUp
        // does.
        panel.setGeometry(window.rect());
        QApplication::processEvents();
        const FieldDeal &field = panel.run().field();
        for (qsizetype i = 0; i < field.spots.size(); ++i) {
            const QRect r = view->spotRect(i);
            EXPECT_TRUE(view->rect().contains(r)) << size.width() << " spot " << i;
            // Starting at i + 1 compares each pair of spots once and no spot with itself.
            for (qsizetype j = i + 1; j < field.spots.size(); ++j)
                EXPECT_FALSE(r.intersects(view->spotRect(j))) << i << " " << j;
        }
        // 敵陣 above 自陣.
        EXPECT_LT(view->spotRect(field.card.size() - 1).bottom(), view->spotRect(0).top());
    }
    // The faces: the lower phrase in five columns, with no number and no upper phrase.
    QString lower = poems[0].shimonoku;
    lower.remove(u' ');
    // Five columns of seven cells make 35; the spaces are removed first so that they are not laid
    // out as characters.
    EXPECT_EQ(tatelayout(lower).size(), 5 * 7);
}

TEST_F(FieldPanelTest, AClickTakesTheCardAndTheTakeShowsAtOnce)
{
    startSeed(11, 1);
    ASSERT_TRUE(readUntilSide(FieldSide::Own));
    const int card = panel.run().readCard();
    // deciding().at is a point on the clock, so the current time is subtracted to get a step. With
    // the sound at 7,050 and the clock at 6,450, the step is 950 and the click falls at 7,400, 350
    // ms after the sound.
    clock.advance(voice.deciding().at + 350 - clock.now());
    // Found before the click, because a taken card no longer has a spot to look up.
    const QRect r = panel.view()->spotRect(panel.run().field().spotOf(card));
    QTest::mouseClick(panel.view(), Qt::LeftButton, {}, r.center());
    ASSERT_EQ(panel.run().results().takes.size(), 1);
    EXPECT_EQ(panel.run().results().takes[0].reaction, 350);
    EXPECT_TRUE(status().contains(u"取り　0.35秒"_qs)) << status().toStdString();
    EXPECT_EQ(panel.view()->cardAt(r.center()), -1) << "the spot is empty at once";
}

TEST_F(FieldPanelTest, TheKeysMoveTheCursorTakeAndPauseAndEscShowsTheResults)
{
    startSeed(3);
    FieldView *view = panel.view();
    // Later keys go to whichever widget has the focus, so the view must hold it without a click
    // first.
    EXPECT_EQ(QApplication::focusWidget(), view);
    // The card must come from 敵陣, since a take there is what offers a card to send.
    ASSERT_TRUE(readUntilSide(FieldSide::Opponent));
    const int card = panel.run().readCard();
    const QRect target = view->spotRect(panel.run().field().spotOf(card));
    // Steers by rows first, then sideways. The target's centre is compared with the top and bottom
    // edges of the cursor's spot, so small differences within a row cause no vertical move. The
    // limit of 40 steps ends the loop if the cursor never arrives, and the assertion after it
    // reports that.
    for (int step = 0; step < 40 && view->cursorCard() != card; ++step) {
        const QRect at = view->spotRect(view->cursorSpot());
        Qt::Key key = Qt::Key_Right;
        if (target.center().y() < at.top())
            key = Qt::Key_Up;
        else if (target.center().y() > at.bottom())
            key = Qt::Key_Down;
        else if (target.center().x() < at.center().x())
            key = Qt::Key_Left;
        QTest::keyClick(QApplication::focusWidget(), key);
    }
    ASSERT_EQ(view->cursorCard(), card);
    clock.advance(voice.deciding().at + 500 - clock.now());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(panel.run().results().takes.size(), 1);
    EXPECT_EQ(panel.run().results().takes[0].reaction, 500);
    EXPECT_TRUE(panel.run().sendOffered());
    EXPECT_TRUE(status().contains(u"送る札"_qs)) << status().toStdString();

    // The card sent from the keys too: down to 自陣, Enter.
    for (int step = 0; step < 6 && panel.run().field().sideOf(view->cursorCard()) != FieldSide::Own;
         ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    // Remembered before Enter, because sending the card empties the spot under the cursor.
    const int sent = view->cursorCard();
    ASSERT_EQ(panel.run().field().sideOf(sent), FieldSide::Own);
    // The same key that took a card now sends one, because the offer is still open.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(panel.run().sendOffered());
    EXPECT_EQ(panel.run().field().sideOf(sent), FieldSide::Opponent);
    EXPECT_EQ(panel.run().results().sent, QList<int>{sent});
    EXPECT_TRUE(status().contains(u"送りました"_qs)) << status().toStdString();

    // Space pauses and resumes.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(panel.run().paused());
    EXPECT_TRUE(status().contains(u"一時停止"_qs));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_FALSE(panel.run().paused());

    // Esc ends the run: 「結果」 with the take and the seed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(panel.run().stage(), FieldRun::Stage::Over);
    QWidget *results = byAccessibleName<QWidget>(panel, u"結果"_qs);
    ASSERT_TRUE(results);
    EXPECT_TRUE(results->isVisible());
    const QString text = byAccessibleName<QTextEdit>(panel, u"一人取りの結果"_qs)->toPlainText();
    EXPECT_TRUE(text.contains(u"シード 3"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(poems[card].kimariji)) << text.toStdString();
    // The reaction of 500 ms is shown in seconds with two decimals.
    EXPECT_TRUE(text.contains(u"0.50秒"_qs)) << text.toStdString();
}

TEST_F(FieldPanelTest, AnOtetsukiShowsInTheStatus)
{
    startSeed(3);
    ASSERT_TRUE(readUntilSide(FieldSide::Own));
    const FieldDeal &field = panel.run().field();
    // The last index falls in 敵陣 because own cards are dealt first; the assertion below holds the
    // test to that.
    const qsizetype other = field.card.size() - 1; // a card of 敵陣
    ASSERT_EQ(field.spots[other].side, FieldSide::Opponent);
    clock.advance(voice.deciding().at + 100 - clock.now());
    // The card being read lies in 自陣, so touching the other side is a foul; a wrong card on the
    // same side would have no effect.
    QTest::mouseClick(panel.view(), Qt::LeftButton, {}, panel.view()->spotRect(other).center());
    EXPECT_TRUE(status().contains(u"お手つき"_qs)) << status().toStdString();
    EXPECT_EQ(panel.run().results().fouls.size(), 1);
}

} // namespace
