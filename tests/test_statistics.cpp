// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics window on the offscreen platform, over the small history whose figures are worked
// out by hand: the card map's colours read back from a grabbed image, its tooltip and its click,
// the progress chart's points and the table by group, for each mode, reactions and お手つき
// included.

#include "stats/cardmap.h"
#include "stats/poemhistoryview.h"
#include "stats/progresschart.h"
#include "stats/statisticswindow.h"
#include "stats/timesline.h"

#include "historyfixture.h"
#include "poemfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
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

// The scale's ends and middle, and grey for a poem never played.
const QColor strong(0x1a, 0x98, 0x50);
const QColor weak(0xd7, 0x30, 0x27);
const QColor grey(0xbd, 0xbd, 0xbd);

class StatisticsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(writeFixtureHistory(dir.filePath("history.sqlite")));
        StatisticsSource source;
        source.historyPath = dir.filePath("history.sqlite");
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
        window = std::make_unique<StatisticsWindow>(source);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        map = window->findChild<CardMap *>("cardMap");
        ASSERT_TRUE(map);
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
    // By weight, over the logarithms of the last weights 40 (poem 7) to 300 (poem 2):
    //   poem 1, 165: t = ln(165/40) / ln(300/40) = 0.703, 0.406 of the way from yellow
    //   (fe e0 8b) to red (d7 30 27): ee 98 62.
    //   poem 3, 120: t = 0.545, 0.090 of the way: fa d0 82.
    // By median time, over the correct answers' medians 80 (poem 7) to 300 (poem 2):
    //   poem 1, 100: t = ln(100/80) / ln(300/80) = 0.169, 0.338 of the way from green
    //   (1a 98 50) to yellow: 67 b0 64. Poem 3 has no correct answer: grey.
    const Case cases[] = {
        {"by weight",
         "colourByWeight",
         {{6, strong},
          {1, weak},
          {0, QColor(0xee, 0x98, 0x62)},
          {2, QColor(0xfa, 0xd0, 0x82)},
          {3, grey},
          {99, grey}}},
        {"by median time",
         "colourByTime",
         {{6, strong}, {1, weak}, {0, QColor(0x67, 0xb0, 0x64)}, {2, grey}, {3, grey}}},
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
        }
    }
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
    QTest::mouseClick(map, Qt::LeftButton, {}, map->cellRect(0).center());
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

TEST_F(StatisticsWindowTest, AnOtetsukiIsARowOfItsOwnColourWithoutAReaction)
{
    QTest::mouseClick(map, Qt::LeftButton, {}, map->cellRect(2).center());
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
        {0,
         {2.0, 0.7},
         {75.0, 200.0 / 3},
         {0.55, 0.2},
         {"三字決まり", "98", "6", "66.7％", "1.50秒", "0.40秒", "0"},
         {"二字決まり", "1", "0", "—", "—", "—", "0"},
         {"青", "2", "6", "66.7％", "1.50秒", "0.40秒", "0"}},
        {1,
         {4.0},
         {50.0},
         {0.9},
         {"三字決まり", "98", "1", "100.0％", "4.00秒", "0.90秒", "0"},
         {"二字決まり", "1", "1", "0.0％", "—", "—", "1"},
         {"青", "2", "1", "100.0％", "4.00秒", "0.90秒", "0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.modeIndex);
        window->findChild<QComboBox *>("statisticsMode")->setCurrentIndex(c.modeIndex);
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
                  QDateTime(QDate(2024, 5, c.modeIndex == 0 ? 1 : 2), QTime(12, 0)));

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

TEST(StatisticsWindowWithoutHistory, SaysWhyAndDrawsEveryCellGrey)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    StatisticsSource source;
    source.historyPath = dir.filePath("history.sqlite");
    StatisticsWindow window(source);
    window.show();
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
