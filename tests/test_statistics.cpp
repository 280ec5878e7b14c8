// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics window on the offscreen platform, over the small history whose figures are worked
// out by hand: the card map's colours read back from a grabbed image, its tooltip, its click and
// its keys, the progress chart's points and the table by group, for each mode and set, reactions
// and お手つき included; the refresh after an answer, the keys that close the window, the CSV
// export, and the texts that must fit at every font size.

#include "drill/results/sessionsummary.h"
#include "drill/session/session.h"
#include "history/kimarijihistory.h"
#include "history/sessionhistory.h"
#include "stats/cardmap.h"
#include "stats/historycsv.h"
#include "stats/mapcolours.h"
#include "stats/poemhistoryview.h"
#include "stats/progresschart.h"
#include "stats/statisticswindow.h"
#include "stats/timesline.h"

#include "filebytes.h"
#include "historyfixture.h"
#include "poemfixture.h"
#include "scopedrlimit.h"
#include "textfit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScatterSeries>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

class WidgetApplicationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { app = std::make_unique<QApplication>(argc, argv); }
    void TearDown() override { app.reset(); }

private:
    std::unique_ptr<QApplication> app;
    int argc{1};
    char name[16] = "statistics_test";
    char *argv[2] = {name, nullptr};
};

[[maybe_unused]] ::testing::Environment *const applicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new WidgetApplicationEnvironment);

// The scale's ends, blue and orange, and grey for a poem never played.
const QColor strong(0x21, 0x66, 0xac);
const QColor weak(0xe6, 0x61, 0x01);
const QColor grey(0xbd, 0xbd, 0xbd);

// The mode list's entries.
constexpr int bothModes = 0;
constexpr int upperMode = 1;
constexpr int lowerMode = 2;

// Waits until `window` has drawn its figures after `change`.
template <typename Change> bool figuresAfter(StatisticsWindow &window, Change change)
{
    QSignalSpy drawn(&window, &StatisticsWindow::figuresShown);
    change();
    return drawn.wait(10000);
}

StatisticsSource fixtureSource(const QString &historyPath)
{
    StatisticsSource source;
    source.historyPath = historyPath;
    source.poemFiles = {QFileInfo(historyPath).absoluteDir().filePath("poems/100all.dat")};
    source.poems = syntheticPoems();
    for (PoemRecord &poem : source.poems)
        poem.kimariji = QStringLiteral("あいう");
    source.poems[6].kimariji = QStringLiteral("む");
    source.poems[2].kimariji = QStringLiteral("あし");
    // Three colours are enough to show the rows that follow the kimariji lengths.
    source.colourNames = {QStringLiteral("青"), QStringLiteral("桃"), QStringLiteral("黄")};
    source.colourOfPoem = QStringList(poemCount, QStringLiteral("黄"));
    source.colourOfPoem[0] = source.colourOfPoem[1] = QStringLiteral("青");
    source.colourOfPoem[6] = QStringLiteral("桃");
    return source;
}

class StatisticsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(writeFixtureHistory(dir.filePath("history.sqlite")));
        window = std::make_unique<StatisticsWindow>(fixtureSource(dir.filePath("history.sqlite")));
        ASSERT_TRUE(figuresAfter(*window, [this] { window->show(); }));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        map = window->findChild<CardMap *>("cardMap");
        ASSERT_TRUE(map);
    }

    // Each choice waits for its figures; choosing what is already chosen changes nothing.
    bool chooseMode(int index)
    {
        auto *modes = window->findChild<QComboBox *>("statisticsMode");
        return modes->currentIndex() == index ||
               figuresAfter(*window, [&] { modes->setCurrentIndex(index); });
    }

    bool chooseSet(const QString &name)
    {
        auto *sets = window->findChild<QComboBox *>("statisticsSet");
        const int index = sets->findText(name);
        return index >= 0 && (sets->currentIndex() == index ||
                              figuresAfter(*window, [&] { sets->setCurrentIndex(index); }));
    }

    bool clickPoem(int poem)
    {
        QSignalSpy shown(window.get(), &StatisticsWindow::poemShown);
        QTest::mouseClick(map, Qt::LeftButton, {}, map->cellRect(poem).center());
        return shown.wait(10000) && shown.last().value(0).toInt() == poem;
    }

    // The colour in the corner of a poem's cell, away from its label, in a grab of the map.
    QColor drawnColour(const QImage &image, int poem) const
    {
        const QRect cell = map->cellRect(poem);
        return image.pixelColor(cell.topLeft() + QPoint(3, 3));
    }

    QTemporaryDir dir;
    std::unique_ptr<StatisticsWindow> window;
    CardMap *map{nullptr};
};

TEST_F(StatisticsWindowTest, TheMapIsColouredByWeightOrByMedianTimeOnOneScale)
{
    struct Case
    {
        const char *name;
        const char *switchName;
        QList<std::pair<int, QColor>> cells;
    };
    // Both modes. By weight, over the logarithms of the last weights 40 (poem 7) to 300
    // (poem 2):
    //   poem 1, 165: t = ln(165/40) / ln(300/40) = 0.703, 0.406 of the way from the pale middle
    //   (f7 f7 f7) to orange (e6 61 01): f0 ba 93.
    // By median time, over the correct answers' medians 80 (poem 7) to 300 (poem 2):
    //   poem 1, 100: t = ln(100/80) / ln(300/80) = 0.169, 0.338 of the way from blue
    //   (21 66 ac) to the middle: 69 97 c5.
    // Poem 3, only an お手つき, is not yet answered right under either: a colour of its own.
    const Case cases[] = {
        {"by weight",
         "colourByWeight",
         {{6, strong}, {1, weak}, {0, QColor(0xf0, 0xba, 0x93)}, {3, grey}, {99, grey}}},
        {"by median time",
         "colourByTime",
         {{6, strong}, {1, weak}, {0, QColor(0x69, 0x97, 0xc5)}, {3, grey}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *button = window->findChild<QRadioButton *>(c.switchName);
        ASSERT_TRUE(button);
        button->click();
        QApplication::processEvents();
        const QImage image = map->grab().toImage();
        for (const auto &[poem, colour] : c.cells) {
            SCOPED_TRACE(poem);
            EXPECT_EQ(drawnColour(image, poem).name(), colour.name());
            EXPECT_FALSE(map->hatched().value(poem));
        }
        EXPECT_EQ(map->colours().value(2).name(), notYetRightColour().name());
        EXPECT_TRUE(map->hatched().value(2));
    }
}

TEST_F(StatisticsWindowTest, TheMapAndItsCountsFollowTheModeAndTheSet)
{
    struct Cell
    {
        int poem;
        QColor colour; // invalid for a cell outside the set
        bool hatched;
    };
    struct Case
    {
        const char *name;
        int mode;
        const char *set;
        const char *status;
        QList<Cell> cells;
        QList<const char *> tips; // poem 2's tooltip holds each
    };
    // 上の句 alone: poem 2's weight is 200 from its pass, poem 7's 40, poem 1's 165, so poem 2 is
    // the weakest; poem 3 was answered only in 下の句モード, unplayed here. 下の句 alone: poem 2
    // is the only one answered right, in the middle; poem 1 unplayed; poem 3 not yet right.
    // 一字決まり holds poem 7 alone (む): every other cell is empty and counts nothing.
    const Case cases[] = {
        {"upper",
         upperMode,
         "全札",
         "答えの数：7",
         {{6, strong, false}, {1, weak, false}, {2, grey, false}},
         {"重み：200", "正解：1 / 2（50.0％）"}},
        {"lower",
         lowerMode,
         "全札",
         "答えの数：2",
         {{1, QColor(0xf7, 0xf7, 0xf7), false},
          {0, grey, false},
          {6, grey, false},
          {2, notYetRightColour(), true}},
         {"重み：300", "正解：1 / 1（100.0％）"}},
        {"one-sound cards",
         bothModes,
         "一字決まり",
         "答えの数：1",
         {{6, QColor(0xf7, 0xf7, 0xf7), false}, {0, QColor(), false}, {1, QColor(), false}},
         {"選んだ範囲の外です"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(chooseSet(QString::fromUtf8(c.set)));
        ASSERT_TRUE(chooseMode(c.mode));
        EXPECT_EQ(window->findChild<QLabel *>("statisticsStatus")->text(),
                  QString::fromUtf8(c.status));
        const QImage image = map->grab().toImage();
        for (const Cell &cell : c.cells) {
            SCOPED_TRACE(cell.poem);
            EXPECT_EQ(map->colours().value(cell.poem).isValid(), cell.colour.isValid());
            if (cell.colour.isValid() && !cell.hatched) {
                EXPECT_EQ(drawnColour(image, cell.poem).name(), cell.colour.name());
            }
            EXPECT_EQ(map->hatched().value(cell.poem), cell.hatched);
        }
        const QPoint at = map->cellRect(1).center();
        QHelpEvent hover(QEvent::ToolTip, at, map->mapToGlobal(at));
        QApplication::sendEvent(map, &hover);
        for (const char *part : c.tips)
            EXPECT_TRUE(QToolTip::text().contains(QString::fromUtf8(part)))
                << part << " in " << QToolTip::text().toStdString();
    }
    // The set also limits the table by group: no three-sound card is among the one-sound ones.
    auto *table = window->findChild<QTableWidget *>("groupTable");
    ASSERT_GE(table->rowCount(), 3);
    EXPECT_EQ(table->item(0, 1)->text(), "1");
    EXPECT_EQ(table->item(2, 1)->text(), "0");
    EXPECT_EQ(table->item(2, 2)->text(), "0");
}

TEST_F(StatisticsWindowTest, HoveringACellNamesThePoemAndItsFigures)
{
    struct Case
    {
        int poem;
        QList<const char *> parts;
    };
    const Case cases[] = {
        {0,
         {"1番　歌1", "重み：165", "時間の中央値：1.00秒", "反応時間の中央値：0.30秒",
          "正解：3 / 4（75.0％）", "お手つき：0回"}},
        {2, {"3番　歌3", "時間の中央値：—", "反応時間の中央値：—", "お手つき：1回"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.poem);
        const QPoint at = map->cellRect(c.poem).center();
        QHelpEvent hover(QEvent::ToolTip, at, map->mapToGlobal(at));
        QApplication::sendEvent(map, &hover);
        const QString tip = QToolTip::text();
        for (const char *part : c.parts)
            EXPECT_TRUE(tip.contains(QString::fromUtf8(part)))
                << part << " in " << tip.toStdString();
    }
}

TEST_F(StatisticsWindowTest, ClickingACellShowsEveryAnswerAndTheLastTimes)
{
    ASSERT_TRUE(clickPoem(0));
    auto *answers = window->findChild<QTableWidget *>("poemAnswers");
    ASSERT_TRUE(answers);
    ASSERT_EQ(answers->rowCount(), 4);
    // Newest first.
    EXPECT_EQ(answers->item(0, 0)->text(), "2024/05/02 00:00:00");
    EXPECT_EQ(answers->item(0, 2)->text(), "正解");
    EXPECT_EQ(answers->item(0, 3)->text(), "0.60秒");
    EXPECT_EQ(answers->item(1, 2)->text(), "不正解");
    EXPECT_EQ(window->findChild<TimesLine *>("lastTimes")->times(), QList<qint64>({100, 300, 60}));
    // Each answer's reaction, the wrong one's too; none for the one not read at a pace.
    const QStringList reactions{"0.20秒", "0.10秒", "0.40秒", "—"};
    for (int row = 0; row < answers->rowCount(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(answers->item(row, 4)->text(), reactions[row]);
        EXPECT_NE(answers->item(row, 2)->background().color(), otetsukiRowColour());
    }
}

TEST_F(StatisticsWindowTest, TheOpenPoemsHistoryFollowsTheMode)
{
    // Poem 2: two answers in 上の句モード, one in 下の句モード.
    ASSERT_TRUE(clickPoem(1));
    auto *answers = window->findChild<QTableWidget *>("poemAnswers");
    const std::pair<int, int> rowsByMode[] = {{bothModes, 3}, {upperMode, 2}, {lowerMode, 1}};
    for (const auto &[mode, rows] : rowsByMode) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(chooseMode(mode));
        EXPECT_EQ(answers->rowCount(), rows);
    }
}

TEST_F(StatisticsWindowTest, AnOtetsukiIsARowOfItsOwnColourWithoutAReaction)
{
    ASSERT_TRUE(clickPoem(2));
    auto *answers = window->findChild<QTableWidget *>("poemAnswers");
    ASSERT_EQ(answers->rowCount(), 1);
    EXPECT_EQ(answers->item(0, 2)->text(), "お手つき");
    EXPECT_EQ(answers->item(0, 4)->text(), "—");
    for (int column = 0; column < answers->columnCount(); ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(answers->item(0, column)->background().color(), otetsukiRowColour());
    }
    EXPECT_TRUE(window->findChild<TimesLine *>("lastTimes")->times().isEmpty());
}

TEST_F(StatisticsWindowTest, TheChartAndTheGroupTableFollowTheChosenMode)
{
    struct Case
    {
        int modeIndex;
        QList<double> median; // seconds, one point a day, in order
        QList<double> share;
        QList<double> reaction;
        QStringList threeSoundRow;
        QStringList twoSoundRow;
        QStringList blueRow; // poems 1 and 2
    };
    const Case cases[] = {
        {upperMode,
         {2.0, 0.7},
         {75.0, 200.0 / 3},
         {0.55, 0.2},
         {"三字決まり", "98", "6", "66.7％", "1.50秒", "0.40秒", "0"},
         {"二字決まり", "1", "0", "—", "—", "—", "0"},
         {"青", "2", "6", "66.7％", "1.50秒", "0.40秒", "0"}},
        {lowerMode,
         {4.0},
         {50.0},
         {0.9},
         {"三字決まり", "98", "1", "100.0％", "4.00秒", "0.90秒", "0"},
         {"二字決まり", "1", "1", "0.0％", "—", "—", "1"},
         {"青", "2", "1", "100.0％", "4.00秒", "0.90秒", "0"}},
    };
    // The chart is drawn once its page shows.
    window->findChild<QTabWidget *>("statisticsTabs")->setCurrentIndex(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.modeIndex);
        ASSERT_TRUE(chooseMode(c.modeIndex));
        auto *chart = window->findChild<ProgressChart *>("progressChart");
        ASSERT_TRUE(chart);
        QLineSeries *median = chart->medianSeries();
        QLineSeries *share = chart->shareSeries();
        QLineSeries *reaction = chart->reactionSeries();
        ASSERT_EQ(median->count(), c.median.size());
        ASSERT_EQ(share->count(), c.share.size());
        ASSERT_EQ(reaction->count(), c.reaction.size());
        for (int i = 0; i < median->count(); ++i)
            EXPECT_DOUBLE_EQ(median->at(i).y(), c.median[i]);
        for (int i = 0; i < share->count(); ++i)
            EXPECT_DOUBLE_EQ(share->at(i).y(), c.share[i]);
        for (int i = 0; i < reaction->count(); ++i)
            EXPECT_DOUBLE_EQ(reaction->at(i).y(), c.reaction[i]);
        EXPECT_TRUE(chart->chart()->legend()->markers(reaction).value(0)->isVisible());
        // Each day's point is at its noon.
        EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(qint64(share->at(0).x())),
                  QDateTime(QDate(2024, 5, c.modeIndex == upperMode ? 1 : 2), QTime(12, 0)));

        auto *table = window->findChild<QTableWidget *>("groupTable");
        ASSERT_TRUE(table);
        ASSERT_EQ(table->rowCount(), 6 + 3);
        const auto row = [table](int r) {
            QStringList cells;
            for (int column = 0; column < table->columnCount(); ++column)
                cells.append(table->item(r, column)->text());
            return cells;
        };
        EXPECT_EQ(row(2), c.threeSoundRow);
        EXPECT_EQ(row(1), c.twoSoundRow);
        EXPECT_EQ(row(6), c.blueRow);
    }
}

TEST_F(StatisticsWindowTest, TheArrowKeysWalkTheMapAndEnterOpensThePoem)
{
    map->setFocus();
    ASSERT_TRUE(map->hasFocus());
    EXPECT_EQ(map->currentPoem(), 0);
    struct Step
    {
        Qt::Key key;
        int current;
    };
    // Right and Down move; Left at the first column and Up at the top row stay.
    const Step steps[] = {{Qt::Key_Right, 1}, {Qt::Key_Down, 11},  {Qt::Key_Left, 10},
                          {Qt::Key_Left, 10}, {Qt::Key_Up, 0},     {Qt::Key_Up, 0},
                          {Qt::Key_End, 99},  {Qt::Key_Right, 99}, {Qt::Key_Down, 99},
                          {Qt::Key_Home, 0},  {Qt::Key_Right, 1},  {Qt::Key_Right, 2}};
    for (const Step &step : steps) {
        QTest::keyClick(map, step.key);
        EXPECT_EQ(map->currentPoem(), step.current) << step.key;
    }
    // The current cell's figures are its accessible description, as its tooltip shows them.
    EXPECT_TRUE(map->accessibleDescription().contains(u"お手つき：1回"));
    QSignalSpy shown(window.get(), &StatisticsWindow::poemShown);
    QTest::keyClick(map, Qt::Key_Return);
    ASSERT_TRUE(shown.wait(10000));
    EXPECT_EQ(shown.last().value(0).toInt(), 2);
    EXPECT_EQ(window->findChild<QTableWidget *>("poemAnswers")->item(0, 2)->text(), "お手つき");
}

TEST_F(StatisticsWindowTest, TabReachesEveryControlAndEachHasAName)
{
    // Tab from the first control round to it again, on each page of the tabs.
    auto *tabs = window->findChild<QTabWidget *>("statisticsTabs");
    ASSERT_TRUE(tabs);
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    const QStringList wanted[] = {
        {"statisticsMode", "statisticsSet", "exportCsv", "colourByWeight", "cardMap",
         "poemAnswers"},
        {"statisticsMode", "statisticsSet", "exportCsv", "progressChart"},
        {"statisticsMode", "statisticsSet", "exportCsv", "groupTable"},
        {"statisticsMode", "statisticsSet", "exportCsv", "sessionTable"},
        {"statisticsMode", "statisticsSet", "exportCsv", "reactionTable"},
    };
    ASSERT_EQ(tabs->count(), int(std::size(wanted)));
    for (int page = 0; page < tabs->count(); ++page) {
        SCOPED_TRACE(page);
        tabs->setCurrentIndex(page);
        QWidget *first = window->findChild<QComboBox *>("statisticsMode");
        first->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([first] { return first->hasFocus(); }));
        QStringList reached;
        for (int step = 0; step < 40; ++step) {
            QWidget *focus = QApplication::focusWidget();
            ASSERT_TRUE(focus);
            reached.append(focus->objectName());
            EXPECT_FALSE(focus->accessibleName().isEmpty()) << focus->objectName().toStdString();
            QTest::keyClick(focus, Qt::Key_Tab);
            if (QApplication::focusWidget() == first)
                break;
        }
        for (const QString &name : wanted[page])
            EXPECT_TRUE(reached.contains(name))
                << name.toStdString() << " not in " << reached.join(u' ').toStdString();
    }
}

TEST_F(StatisticsWindowTest, EscAndCtrlWCloseTheWindow)
{
    const QKeyCombination keys[] = {Qt::Key_Escape, Qt::CTRL | Qt::Key_W};
    for (const QKeyCombination key : keys) {
        SCOPED_TRACE(key.key());
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        map->setFocus();
        QTest::keyClick(map, key.key(), key.keyboardModifiers());
        EXPECT_TRUE(QTest::qWaitFor([this] { return !window->isVisible(); }, 2000));
    }
}

TEST_F(StatisticsWindowTest, ANewAnswerIsShownOnceTheHistoryHasIt)
{
    ASSERT_TRUE(clickPoem(2));
    // A second right answer of poem 3 in 下の句モード, as the recorder would add it.
    {
        PlainConnection writer(dir.filePath("history.sqlite"), QStringLiteral("new answer"));
        writer.rows("INSERT INTO answer (id, drill, answered, poem, typed, result, ticks,"
                    " weight_before, weight_after) VALUES"
                    " (10, 2, '2024-05-02T09:02:00.000', 2, 'a', 'correct', 70, 120, 95)");
    }
    QSignalSpy poem(window.get(), &StatisticsWindow::poemShown);
    ASSERT_TRUE(figuresAfter(*window, [this] { window->answerRecorded(); }));
    EXPECT_EQ(window->findChild<QLabel *>("statisticsStatus")->text(), "答えの数：10");
    // No longer only an お手つき: on the scale now, and the open poem's history has both rows.
    EXPECT_FALSE(map->hatched().value(2));
    EXPECT_NE(map->colours().value(2), notYetRightColour());
    ASSERT_TRUE(poem.count() > 0 || poem.wait(10000));
    EXPECT_EQ(window->findChild<QTableWidget *>("poemAnswers")->rowCount(), 2);
    EXPECT_EQ(window->findChild<TimesLine *>("lastTimes")->times(), QList<qint64>({70}));
}

TEST_F(StatisticsWindowTest, ChartsNameTheirAxesAndUnits)
{
    auto *chart = window->findChild<ProgressChart *>("progressChart");
    QStringList titles;
    const auto axes = chart->chart()->axes();
    for (const QAbstractAxis *axis : axes)
        titles.append(axis->titleText());
    QStringList wanted{"日付", "時間（秒）", "正解率（％）"};
    titles.sort();
    wanted.sort();
    EXPECT_EQ(titles, wanted);
    EXPECT_EQ(TimesLine::timeAxisTitle(), "秒");
    EXPECT_EQ(TimesLine::numberAxisTitle(), "回答番号");
}

// The fixture's history with the scores reset between its answers 5 and 6, early on day 2:
// after it come poem 2's pass and its right answer in 下の句モード, poem 7's right answer and poem
// 3's お手つき.
class StatisticsAfterResetTest : public StatisticsWindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath("history.sqlite");
        ASSERT_TRUE(writeFixtureHistory(path));
        {
            PlainConnection writer(path, QStringLiteral("reset writer"));
            ASSERT_EQ(writer.rows("INSERT INTO score_reset VALUES"
                                  " (1, '2024-05-02T07:00:00.000', 5, 99999)"),
                      QStringList());
        }
        StatisticsWindowTest::SetUp();
        afterReset = window->findChild<QCheckBox *>("afterResetOnly");
        ASSERT_TRUE(afterReset);
        chart = window->findChild<ProgressChart *>("progressChart");
        window->findChild<QTabWidget *>("statisticsTabs")->setCurrentIndex(1);
    }

    bool showAfterReset(bool only)
    {
        return afterReset->isChecked() == only ||
               figuresAfter(*window, [&] { afterReset->setChecked(only); });
    }

    static const QDateTime resetAt;
    QCheckBox *afterReset{nullptr};
    ProgressChart *chart{nullptr};
};

const QDateTime StatisticsAfterResetTest::resetAt(QDate(2024, 5, 2), QTime(7, 0));

TEST_F(StatisticsAfterResetTest, TheChartMarksTheResetOnItsTimeAxis)
{
    ASSERT_EQ(chart->resetLines().size(), 1);
    const QLineSeries *line = chart->resetLines().first();
    ASSERT_EQ(line->count(), 2);
    // A vertical line at the reset's time, from the foot of the chart to its top.
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(qint64(line->at(0).x())), resetAt);
    EXPECT_EQ(line->at(1).x(), line->at(0).x());
    EXPECT_EQ(line->at(0).y(), 0);
    EXPECT_EQ(line->at(1).y(), 100);
    QScatterSeries *marks = chart->resetMarks();
    ASSERT_EQ(marks->count(), 1);
    EXPECT_EQ(marks->at(0).x(), line->at(0).x());
    EXPECT_TRUE(marks->pointLabelsVisible());
    EXPECT_EQ(marks->pointLabelsFormat(), "初期化");
    EXPECT_EQ(marks->name(), "初期化");
    QLegendMarker *named = chart->chart()->legend()->markers(marks).value(0);
    EXPECT_TRUE(QTest::qWaitFor([named] { return named->isVisible(); }, 2000));
    EXPECT_FALSE(
        chart->chart()->legend()->markers(chart->resetLines().first()).value(0)->isVisible());
    EXPECT_TRUE(window->findChild<QLabel *>("statisticsStatus")
                    ->text()
                    .contains(u"最後の初期化：2024/05/02 07:00"));
}

TEST_F(StatisticsAfterResetTest, OnlyWhatCameAfterTheResetIsShownWhenAsked)
{
    EXPECT_TRUE(afterReset->isEnabled());
    EXPECT_EQ(afterReset->accessibleName(), "初期化の後だけ");
    ASSERT_TRUE(clickPoem(1));
    auto *answers = window->findChild<QTableWidget *>("poemAnswers");
    auto *status = window->findChild<QLabel *>("statisticsStatus");
    struct Case
    {
        bool only;
        const char *status;
        int dayPoints;
        int poemRows; // poem 2's answers
        QList<std::pair<int, QColor>> cells;
    };
    // After the reset poem 1 was never answered: grey by its weight, which the reset set back,
    // whether or not its answers before are shown; poem 7 (40) and poem 2 (300) are the scale's
    // two ends.
    const Case cases[] = {
        {true,
         "答えの数：4（2024/05/02 07:00 の初期化の後）",
         1,
         2,
         {{0, grey}, {6, strong}, {1, weak}}},
        {false,
         "答えの数：9（最後の初期化：2024/05/02 07:00）",
         2,
         3,
         {{0, grey}, {6, strong}, {1, weak}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.only);
        ASSERT_TRUE(showAfterReset(c.only));
        EXPECT_EQ(status->text(), QString::fromUtf8(c.status));
        EXPECT_EQ(chart->shareSeries()->count(), c.dayPoints);
        EXPECT_EQ(chart->resetLines().size(), 1);
        EXPECT_EQ(answers->rowCount(), c.poemRows);
        const QImage image = map->grab().toImage();
        for (const auto &[poem, colour] : c.cells) {
            SCOPED_TRACE(poem);
            EXPECT_EQ(drawnColour(image, poem).name(), colour.name());
        }
        EXPECT_TRUE(map->hatched().value(2));
    }
    // The filter holds with the mode: 上の句 after the reset is poem 2's pass and poem 7.
    ASSERT_TRUE(showAfterReset(true));
    ASSERT_TRUE(chooseMode(upperMode));
    EXPECT_TRUE(status->text().startsWith(u"答えの数：2（"));
    EXPECT_EQ(answers->rowCount(), 1);
}

TEST_F(StatisticsWindowTest, WithoutAResetThereIsNothingToShowAfterIt)
{
    auto *afterReset = window->findChild<QCheckBox *>("afterResetOnly");
    ASSERT_TRUE(afterReset);
    EXPECT_FALSE(afterReset->isEnabled());
    auto *chart = window->findChild<ProgressChart *>("progressChart");
    window->findChild<QTabWidget *>("statisticsTabs")->setCurrentIndex(1);
    EXPECT_TRUE(chart->resetLines().isEmpty());
    EXPECT_FALSE(chart->chart()->legend()->markers(chart->resetMarks()).value(0)->isVisible());
}

class StatisticsExportTest : public StatisticsWindowTest
{
protected:
    QString exportTo(const QString &path)
    {
        QSignalSpy finished(window.get(), &StatisticsWindow::exportFinished);
        window->exportTo(path);
        if (finished.isEmpty() && !finished.wait(10000))
            return QStringLiteral("no end");
        return finished.last().value(0).toString();
    }

    // Answers the overwrite question with `button` once it shows; whether it had いいえ first.
    void answerQuestionWith(QMessageBox::StandardButton button, bool *defaultNo)
    {
        QTimer::singleShot(0, window.get(), [this, button, defaultNo] {
            auto *question = window->findChild<QMessageBox *>("overwriteQuestion");
            ASSERT_TRUE(question);
            *defaultNo = question->defaultButton() == question->button(QMessageBox::No) &&
                         question->button(QMessageBox::No)->text() == "いいえ(&N)" &&
                         question->button(QMessageBox::Yes)->text() == "はい(&Y)";
            question->button(button)->click();
        });
    }
};

TEST_F(StatisticsExportTest, TheWholeHistoryIsOneUtf8RowPerAnswerUnderAHeader)
{
    const QString path = dir.filePath("history.csv");
    EXPECT_EQ(exportTo(path), "");
    const QByteArray bytes = readBytes(path);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList rows = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(rows.size(), 1 + 9 + 1); // the header, the answers, and the end of the last row
    EXPECT_EQ(rows[0], historyCsvHeader().join(u','));
    EXPECT_EQ(rows[0].split(u',').value(0), "日時");
    EXPECT_EQ(rows[1], "2024-05-01 10:00:00.000,上の句モード,全札,1,正解,a,1.00,,,200,150");
    EXPECT_EQ(rows[2], "2024-05-01 10:01:00.000,上の句モード,全札,1,正解,a,3.00,,0.40,150,225");
    EXPECT_EQ(rows[6], "2024-05-02 08:00:00.000,上の句モード,全札,2,パス,,0.00,,,200,200");
    EXPECT_EQ(rows[9], "2024-05-02 09:01:00.000,下の句モード,全札,3,お手つき,c,0.50,,,100,120");
    EXPECT_EQ(rows[10], "");
}

TEST_F(StatisticsExportTest, ATypedCommaOrQuoteIsQuoted)
{
    {
        PlainConnection writer(dir.filePath("history.sqlite"), QStringLiteral("odd typing"));
        writer.rows("UPDATE answer SET typed = 'は,\"る' WHERE id = 3");
    }
    const QString path = dir.filePath("odd.csv");
    EXPECT_EQ(exportTo(path), "");
    const QStringList rows =
        QString::fromUtf8(readBytes(path).mid(3)).split(QStringLiteral("\r\n"));
    EXPECT_EQ(
        rows.value(3),
        "2024-05-01 10:02:00.000,上の句モード,全札,1,不正解,\"は,\"\"る\",5.00,,0.10,225,270");
}

TEST_F(StatisticsExportTest, ARepeatedWrongTextIsARowThatSaysSo)
{
    {
        PlainConnection writer(dir.filePath("history.sqlite"), QStringLiteral("repeat"));
        ASSERT_EQ(writer.rows("UPDATE answer SET repeated = 1 WHERE id = 3"), QStringList());
    }
    const QString path = dir.filePath("repeat.csv");
    EXPECT_EQ(exportTo(path), "");
    const QStringList rows =
        QString::fromUtf8(readBytes(path).mid(3)).split(QStringLiteral("\r\n"));
    EXPECT_EQ(rows.size(), 1 + 9 + 1);
    EXPECT_EQ(
        rows.value(3),
        "2024-05-01 10:02:00.000,上の句モード,全札,1,不正解（繰り返し）,b,5.00,,0.10,225,270");
}

TEST_F(StatisticsExportTest, AFileThereIsReplacedOnlyAfterはい)
{
    const QString path = dir.filePath("kept.csv");
    ASSERT_TRUE(writeBytes(path, "mine"));
    bool defaultNo = false;
    answerQuestionWith(QMessageBox::No, &defaultNo);
    EXPECT_EQ(exportTo(path), "置き換えませんでした");
    EXPECT_TRUE(defaultNo);
    EXPECT_EQ(readBytes(path), "mine");

    answerQuestionWith(QMessageBox::Yes, &defaultNo);
    EXPECT_EQ(exportTo(path), "");
    EXPECT_TRUE(readBytes(path).startsWith("\xEF\xBB\xBF日時"));
}

TEST_F(StatisticsExportTest, AFailureNamesTheFileAndTheReason)
{
    const QString path = dir.filePath("no such folder/history.csv");
    const QString message = exportTo(path);
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(path))) << message.toStdString();
    EXPECT_TRUE(message.contains(u"理由：")) << message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
    // The learner is told in a box of the program's own.
    auto *box = window->findChild<QMessageBox *>("exportError");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), message);
    box->close();
}

TEST_F(StatisticsExportTest, AFullDiskLeavesTheFileThereAsItWasAndSaysSo)
{
    // A file may grow no further than 200 bytes, as on a disk that fills while the CSV is
    // written: a small history fits in one buffered block, a long one takes many writes. Another
    // connection keeps the history's shared memory made, so that the history still reads.
    PlainConnection holder(dir.filePath("history.sqlite"), QStringLiteral("holder"));
    holder.rows("SELECT count(*) FROM answer");
    for (const int doublings : {0, 7}) {
        SCOPED_TRACE(doublings);
        for (int d = 0; d < doublings; ++d)
            holder.rows("INSERT INTO answer (drill, answered, poem, typed, result, ticks,"
                        " weight_before, weight_after) SELECT drill, answered, poem, typed, result,"
                        " ticks, weight_before, weight_after FROM answer");
        const QString path = dir.filePath("full.csv");
        ASSERT_TRUE(writeBytes(path, "mine"));
        bool defaultNo = false;
        answerQuestionWith(QMessageBox::Yes, &defaultNo);
        QString message;
        {
            ScopedRLimit limit(RLIMIT_FSIZE, 200);
            if (!limit.ok())
                GTEST_SKIP() << "no file size limit here";
            message = exportTo(path);
        }
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(path))) << message.toStdString();
        EXPECT_TRUE(message.contains(u"書き出せませんでした")) << message.toStdString();
        EXPECT_TRUE(message.contains(u"理由：書き込めません")) << message.toStdString();
        EXPECT_EQ(readBytes(path), "mine");
        EXPECT_EQ(QDir(dir.path()).entryList({"full.csv*"}, QDir::Files), QStringList{"full.csv"});
        auto *box = window->findChild<QMessageBox *>("exportError");
        ASSERT_TRUE(box);
        delete box;
    }
}

TEST_F(StatisticsExportTest, TheProgramsOwnFilesAreNeverTheTarget)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("poems"));
    const struct
    {
        const char *file;
        const char16_t *named;
    } cases[] = {
        {"history.sqlite", u"履歴ファイル"},
        {"history.sqlite-wal", u"履歴ファイルの書き込み中の記録"},
        {"history.sqlite-shm", u"履歴ファイルの共有メモリー"},
        {"history.sqlite.unsaved", u"履歴にまだ書き込めていない答えのファイル"},
        {"score.dat", u"スコアファイル"},
        {"mirokasa.ini", u"設定ファイル"},
        {"poems/100all.dat", u"札のファイル"},
#ifndef _WIN32
        // Windows makes a shortcut, a file of its own that no write goes through.
        {"link-to-history.csv", u"履歴ファイル"},
#endif
        {"poems/../score.dat", u"スコアファイル"},
    };
#ifndef _WIN32
    ASSERT_TRUE(QFile::link(dir.filePath("history.sqlite"), dir.filePath("link-to-history.csv")));
#endif
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir.filePath(c.file);
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
            ASSERT_TRUE(writeBytes(path, "kept"));
        }
        const QByteArray before = readBytes(path);
        const QString message = exportTo(path);
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(path))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("ミロカサの%1なので、書き出し先にはできません")
                                         .arg(QString::fromUtf16(c.named))))
            << message.toStdString();
        EXPECT_EQ(readBytes(path), before);
        EXPECT_FALSE(window->findChild<QMessageBox *>("overwriteQuestion"));
        auto *box = window->findChild<QMessageBox *>("exportError");
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text(), message);
        delete box;
    }
    EXPECT_EQ(refusedCsvTarget(dir.filePath("history.csv"), dir.filePath("history.sqlite"),
                               {dir.filePath("poems/100all.dat")}),
              "");
}

TEST(TextFit, NamesATextTooWideForItsWidgetAndNoneThatFits)
{
    QWidget window;
    auto *label = new QLabel(QStringLiteral("まだ正解していない"), &window);
    label->setObjectName("narrowLabel");
    auto *button = new QPushButton(QStringLiteral("CSVに書き出す(&E)…"), &window);
    button->setObjectName("narrowButton");
    auto *hidden = new QLabel(QStringLiteral("見えない長い長い文字列"), &window);
    hidden->setFixedWidth(4);
    hidden->hide();
    window.show();
    label->setFixedSize(label->sizeHint());
    button->setFixedSize(button->sizeHint());
    EXPECT_EQ(cutTexts(window), QStringList());
    label->setFixedWidth(label->width() / 2);
    button->setFixedWidth(button->width() / 2);
    const QStringList cut = cutTexts(window);
    ASSERT_EQ(cut.size(), 2) << cut.join(u'\n').toStdString();
    EXPECT_TRUE(cut[0].startsWith(u"narrow"));
    EXPECT_TRUE(cut.join(u' ').contains(u"「CSVに書き出す(E)…」")) << cut.join(u' ').toStdString();
}

// Every label, button, list and tab of each page fits its text, at the default font and at 16 pt,
// and the window fits a 1280 × 800 screen: the card map's page scrolls up and down, never sideways.
TEST(StatisticsWindowFonts, NoTextIsCutAtTheDefaultOrALargeFont)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(writeFixtureHistory(dir.filePath("history.sqlite")));
    const QFont original = QApplication::font();
    for (const qreal points : {original.pointSizeF(), 16.0}) {
        SCOPED_TRACE(points);
        ASSERT_GT(points, 0);
        QFont font = original;
        font.setPointSizeF(points);
        QApplication::setFont(font);
        StatisticsWindow window(fixtureSource(dir.filePath("history.sqlite")));
        ASSERT_TRUE(figuresAfter(window, [&] { window.show(); }));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_TRUE(fitsSmallScreen(window.minimumSizeHint())) << window.minimumSizeHint().height();
        EXPECT_TRUE(fitsSmallScreen(window.sizeHint())) << window.sizeHint().height();
        EXPECT_TRUE(fitsSmallScreen(window.size())) << window.height();
        auto *mapScroll = window.findChild<QScrollArea *>("mapPageScroll");
        ASSERT_TRUE(mapScroll);
        EXPECT_LE(mapScroll->widget()->width(), mapScroll->viewport()->width());
        auto *tabs = window.findChild<QTabWidget *>("statisticsTabs");
        for (int page = 0; page < tabs->count(); ++page) {
            SCOPED_TRACE(page);
            tabs->setCurrentIndex(page);
            QTest::qWait(0);
            EXPECT_EQ(cutTexts(window), QStringList());
        }
    }
    QApplication::setFont(original);
}

TEST(StatisticsWindowOverALockedHistory, LeavesTheWindowFreeAndDrawsOnceTheLockGoes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("history.sqlite");
    ASSERT_TRUE(writeFixtureHistory(path));
    // Without the write-ahead journal, a writer's exclusive lock keeps every reader waiting.
    PlainConnection locker(path, QStringLiteral("locker"));
    ASSERT_EQ(locker.value("PRAGMA journal_mode = DELETE"), "delete");
    ASSERT_EQ(locker.rows("BEGIN EXCLUSIVE"), QStringList());
    ASSERT_EQ(locker.rows("UPDATE answer SET ticks = ticks WHERE id = 1"), QStringList());

    StatisticsWindow window(fixtureSource(path));
    QSignalSpy drawn(&window, &StatisticsWindow::figuresShown);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The window is up and painted while its read waits on the lock.
    QTest::qWait(200);
    EXPECT_EQ(drawn.count(), 0);
    EXPECT_EQ(window.findChild<QLabel *>("statisticsStatus")->text(), "");

    ASSERT_EQ(locker.rows("COMMIT"), QStringList());
    ASSERT_TRUE(drawn.count() > 0 || drawn.wait(10000));
    EXPECT_EQ(window.findChild<QLabel *>("statisticsStatus")->text(), "答えの数：9");
}

TEST(StatisticsWindowWithoutHistory, SaysWhyAndDrawsEveryCellGrey)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    StatisticsSource source;
    source.historyPath = dir.filePath("history.sqlite");
    StatisticsWindow window(source);
    ASSERT_TRUE(figuresAfter(window, [&] { window.show(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(window.findChild<QLabel *>("statisticsStatus")->text().contains(u"読めません"));
    // No reaction to draw: its line is not named in the legend.
    auto *chart = window.findChild<ProgressChart *>("progressChart");
    EXPECT_FALSE(chart->chart()->legend()->markers(chart->reactionSeries()).value(0)->isVisible());
    auto *map = window.findChild<CardMap *>("cardMap");
    const QImage image = map->grab().toImage();
    for (int poem : {0, 45, 99})
        EXPECT_EQ(image.pixelColor(map->cellRect(poem).topLeft() + QPoint(3, 3)).name(),
                  grey.name());
}

} // namespace

namespace {

TEST_F(StatisticsWindowTest, TheRecentSessionsAreListedWithTheirFigures)
{
    // Two sessions added to the fixture's history: a finished 札流し, and a drill still running.
    {
        PlainConnection plain(dir.filePath("history.sqlite"), QStringLiteral("sessions"));
        Session pass;
        pass.started = QDateTime(QDate(2024, 6, 1), QTime(20, 15));
        pass.setKey = QStringLiteral("range:1-3");
        pass.setName = QStringLiteral("1～3番");
        pass.kind = SessionKind::Pass;
        pass.planned = 3;
        pass.answers = {
            {0, AnswerResult::Correct, u"a"_qs, 120, 30, std::nullopt, 500, 310},
            {1, AnswerResult::Wrong, u"b"_qs, 200, 40, std::nullopt, 500, 600},
            {1, AnswerResult::Correct, u"c"_qs, 300, 40, std::nullopt, 600, 450},
            {2, AnswerResult::Correct, u"d"_qs, 80, 20, std::nullopt, 500, 290},
        };
        QString reason;
        const std::optional<qint64> id = recordSessionStart(plain.db(), pass, &reason);
        ASSERT_TRUE(id) << reason.toStdString();
        pass.ended = pass.started.addSecs(60);
        pass.finished = true;
        ASSERT_TRUE(recordSessionEnd(plain.db(), *id, pass, summarizeSession(pass), &reason))
            << reason.toStdString();
        Session running;
        running.started = QDateTime(QDate(2024, 6, 2), QTime(7, 5));
        running.mode = Mode::LowerPhrase;
        ASSERT_TRUE(recordSessionStart(plain.db(), running, &reason)) << reason.toStdString();
        // And a 決まり字変化 run between them, stopped at read 6.
        KimarijiRunResults run;
        run.seed = 7;
        run.cards = 100;
        run.reads = 6;
        run.asked = 3;
        run.caught = 1;
        run.missed = 1;
        run.mistaken = 1;
        run.ticks = 1234;
        const QDateTime runStart(QDate(2024, 6, 1), QTime(21, 0));
        ASSERT_TRUE(recordKimarijiRun(plain.db(), runStart, runStart.addSecs(30), run, &reason))
            << reason.toStdString();
    }
    ASSERT_TRUE(figuresAfter(*window, [this] { window->reload(); }));
    auto *table = window->findChild<QTableWidget *>("sessionTable");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->accessibleName(), u"最近の練習"_qs);
    ASSERT_TRUE(QTest::qWaitFor([table] { return table->rowCount() == 3; }, 5000));
    const auto row = [table](int r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            cells.append(table->item(r, c)->text());
        return cells.join(u'|');
    };
    EXPECT_EQ(row(0), u"2024/06/02 07:05|練習|全札|下の句|—|—|—|—|—|—"_qs);
    EXPECT_EQ(row(1), u"2024/06/01 21:00|決まり字変化（途中まで）|—|—|1 / 3|1|1|—|12.34秒|—"_qs);
    EXPECT_EQ(row(2), u"2024/06/01 20:15|札流し|1～3番|上の句|2 / 3|1|0|0|5.00秒|1.20秒"_qs);
}

} // namespace
