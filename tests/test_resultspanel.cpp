// SPDX-License-Identifier: GPL-3.0-or-later
// The results screen on its own, on the offscreen platform: what it shows, its buttons, and that
// it is used from the keyboard alone.

#include "window/results/resultscontent.h"
#include "window/results/resultspanel.h"

#include "panelfinding.h"
#include "qstringprinter.h"
#include "windowtesting.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

SessionResultTexts threeCardTexts(int missedCards = 1)
{
    SessionResultTexts t;
    t.heading = u"札流し 終了（一字決まり）"_qs;
    t.score = u"正解 2 / 3"_qs;
    t.misses = u"不正解 2　パス 1"_qs;
    t.otetsuki = u"お手つき 1"_qs;
    t.totalTime = u"解答時間の合計 7.45秒"_qs;
    t.meanTime = u"平均 1.23秒"_qs;
    t.medianTime = u"中央値 1.10秒"_qs;
    t.slowest = {u"1.36秒　18番 す"_qs, u"1.10秒　87番 む"_qs};
    for (int i = 0; i < missedCards; ++i)
        t.missed.append({70 + i, u"%1番"_qs.arg(71 + i), u"夕されば　門田の稲葉　おとづれて"_qs,
                         u"蘆のまろやに　秋風ぞ吹く"_qs, u"ゆふされば かどたのいなば おとづれて"_qs,
                         u"あしのまろやにあきかぜぞふく"_qs, u"不正解 2　パス 1"_qs});
    return t;
}

// A window holding the panel as the client area does, shown and active, so that Tab, access
// keys and shortcuts behave as in the program.
struct Host
{
    Host()
    {
        window.resize(577, 168);
        panel = new ResultsPanel(&window);
        panel->setGeometry(window.rect());
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QPushButton *button(const QString &name) const
    {
        return byAccessibleName<QPushButton>(*panel, name);
    }

    QWidget window;
    ResultsPanel *panel{nullptr};
};

TEST(ResultsPanel, ShowsEveryFigureAndEachWrongCardAsTheCard)
{
    Host host;
    const SessionResultTexts texts = threeCardTexts();
    host.panel->showSession(texts);
    EXPECT_EQ(host.panel->accessibleName(), u"結果"_qs);
    for (const QString &figure :
         {texts.heading, texts.score, texts.misses, texts.otetsuki, texts.totalTime, texts.meanTime,
          texts.medianTime, texts.slowest[0], texts.slowest[1]}) {
        SCOPED_TRACE(figure.toStdString());
        EXPECT_TRUE(showsText(*host.panel, figure));
    }
    EXPECT_TRUE(showsText(*host.panel, u"正解 2 / 3"_qs));
    // The card: its number and how it went wrong, both phrases in kanji and in kana.
    for (const QString &part :
         {u"71番　不正解 2　パス 1"_qs,
          u"夕されば　門田の稲葉　おとづれて　蘆のまろやに　秋風ぞ吹く"_qs,
          u"ゆふされば かどたのいなば おとづれて　あしのまろやにあきかぜぞふく"_qs}) {
        SCOPED_TRACE(part.toStdString());
        EXPECT_TRUE(showsText(*host.panel, part));
    }

    // Shown again, the new results replace the old ones whole.
    SessionResultTexts clean = threeCardTexts(0);
    clean.score = u"正解 3 / 3"_qs;
    host.panel->showSession(clean);
    EXPECT_TRUE(showsText(*host.panel, u"正解 3 / 3"_qs));
    EXPECT_FALSE(showsText(*host.panel, u"正解 2 / 3"_qs));
    EXPECT_FALSE(showsText(*host.panel, u"71番"_qs));
}

TEST(ResultsPanel, OtherFiguresThroughTheGenericEntry)
{
    Host host;
    ResultsContent content;
    content.heading = u"決まり字変化 終了"_qs;
    content.figures = {u"当てた変化 12 / 15"_qs, u"シード 42"_qs};
    content.sections = {{u"見逃した変化"_qs, {u"74番 うかりける　うか → う"_qs}}};
    host.panel->showResults(content);
    for (const QString &text : {u"決まり字変化 終了"_qs, u"当てた変化 12 / 15"_qs, u"シード 42"_qs,
                                u"見逃した変化"_qs, u"74番 うかりける　うか → う"_qs}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(showsText(*host.panel, text));
    }
    EXPECT_FALSE(host.button(u"間違えた札だけ"_qs)->isEnabled());
}

TEST(ResultsPanel, EveryButtonFromTheKeyboard)
{
    Host host;
    // The window's own Esc, as the drill has one: on the results, Esc is 終わる.
    QAction windowEscape(&host.window);
    windowEscape.setShortcut(Qt::Key_Escape);
    host.window.addAction(&windowEscape);
    QSignalSpy windowEscapes(&windowEscape, &QAction::triggered);
    QSignalSpy again(host.panel, &ResultsPanel::againRequested);
    QSignalSpy mistakes(host.panel, &ResultsPanel::mistakesRequested);
    QSignalSpy finish(host.panel, &ResultsPanel::finishRequested);
    const auto counts = [&] {
        return QList<qsizetype>{again.size(), mistakes.size(), finish.size()};
    };

    host.panel->showSession(threeCardTexts());
    for (const QString &name : {u"もう一度"_qs, u"間違えた札だけ"_qs, u"終わる"_qs})
        ASSERT_NE(host.button(name), nullptr) << name.toStdString();

    // The focus starts on the figures: an Enter still held from the last answer presses nothing.
    QWidget *start = QApplication::focusWidget();
    ASSERT_NE(start, nullptr);
    QTest::keyClick(start, Qt::Key_Return);
    EXPECT_EQ(counts(), (QList<qsizetype>{0, 0, 0}));

    struct Step
    {
        const char16_t *focused; // after one more Tab
        Qt::Key key;
        QList<qsizetype> counts;
    };
    const Step steps[] = {
        {u"もう一度", Qt::Key_Return, {1, 0, 0}},
        {u"間違えた札だけ", Qt::Key_Space, {1, 1, 0}},
        {u"終わる", Qt::Key_Enter, {1, 1, 1}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(QString::fromUtf16(step.focused).toStdString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), host.button(QString::fromUtf16(step.focused)));
        QTest::keyClick(QApplication::focusWidget(), step.key);
        EXPECT_EQ(counts(), step.counts);
    }

    // The access keys, and Esc from wherever the focus is.
    // An access key presses its button as a click does, shown pressed for a moment first.
    const struct
    {
        Qt::Key key;
        QList<qsizetype> counts;
    } accessKeys[] = {
        {Qt::Key_A, {2, 1, 1}},
        {Qt::Key_M, {2, 2, 1}},
        {Qt::Key_E, {2, 2, 2}},
    };
    for (const auto &access : accessKeys) {
        SCOPED_TRACE(access.key);
        QTest::keyClick(QApplication::focusWidget(), access.key, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return counts() == access.counts; }, 2000));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(counts(), (QList<qsizetype>{2, 2, 3}));
    EXPECT_EQ(windowEscapes.size(), 0);

    // With nothing wrong, 間違えた札だけ cannot be pressed and Tab passes it by.
    host.panel->showSession(threeCardTexts(0));
    EXPECT_FALSE(host.button(u"間違えた札だけ"_qs)->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), host.button(u"終わる"_qs));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return again.size() == 3; }, 2000));
    EXPECT_EQ(mistakes.size(), 2);
}

TEST(ResultsPanel, LongResultsScrollInsideThePanel)
{
    Host host;
    host.panel->showSession(threeCardTexts(30));
    auto *figures = host.panel->findChild<QScrollArea *>(QStringLiteral("resultsFigures"));
    ASSERT_NE(figures, nullptr);
    EXPECT_EQ(host.panel->findChildren<QFrame *>(QStringLiteral("missedCard")).size(), 30);
    // The panel keeps the client area's size; its list scrolls, and from the keyboard too.
    EXPECT_EQ(host.panel->size(), host.window.size());
    QScrollBar *bar = figures->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    EXPECT_GT(bar->value(), 0);
    // From a button too: PageDown and PageUp scroll the figures wherever the focus is.
    const int scrolled = bar->value();
    host.button(u"終わる"_qs)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    EXPECT_GT(bar->value(), scrolled);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(QApplication::focusWidget(), host.button(u"終わる"_qs));
    // Shown again, it starts from the top.
    host.panel->showSession(threeCardTexts(30));
    EXPECT_EQ(figures->verticalScrollBar()->value(), 0);
}

TEST(ResultsPanel, TabGoesRoundThePanelAndNeverUnderIt)
{
    Host host;
    // A control under the panel, as the drill's answer box lies under it in the window.
    auto *under = new QLineEdit(&host.window);
    under->setObjectName(u"under"_qs);
    under->setGeometry(10, 10, 100, 20);
    under->show();
    host.panel->raise();
    host.panel->showSession(threeCardTexts());
    auto *figures = host.panel->findChild<QScrollArea *>(QStringLiteral("resultsFigures"));
    const QList<QWidget *> round{host.button(u"もう一度"_qs), host.button(u"間違えた札だけ"_qs),
                                 host.button(u"終わる"_qs), figures};
    for (int lap = 0; lap < 2; ++lap) {
        for (QWidget *expected : round) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), expected);
        }
    }
    // And back the other way, from the figures to 終わる.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), host.button(u"終わる"_qs));
    EXPECT_FALSE(under->hasFocus());
}

} // namespace
