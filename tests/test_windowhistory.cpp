// SPDX-License-Identifier: GPL-3.0-or-later
// The window with its history, in process on the offscreen platform with the real modules: what
// loads when, a short drill found in the history file with its results and ticks, and the
// statistics window as the learner reaches it: following the answers while open, its mode filter
// over the card map, and Esc.

#include "window/form1.h"
#include "window/system/historyaccess.h"

#include "drill/session/drillsession.h"

#include "drill/engine/drillengine.h"
#include "history/historyfile.h"

#include "drillfakes.h"
#include "poemfixture.h"
#include "windowtesting.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Whether a library whose file name holds `name` is mapped into this process.
bool loaded(const QString &name)
{
    return readBytes(QStringLiteral("/proc/self/maps")).contains(name.toLatin1());
}

// The rows of `sql` in the history at `path`, columns parted by "|", through the sqlite3 tool, so
// that this process itself never loads Qt Sql.
QStringList sqliteRows(const QString &path, const QString &sql)
{
    QProcess tool;
    tool.start(QStringLiteral("sqlite3"), {path, sql});
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
        return {QStringLiteral("sqlite3 failed: ") +
                QString::fromUtf8(tool.readAllStandardError())};
    return QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

class WindowHistoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programDir.isValid());
        ASSERT_TRUE(workingDir.isValid());
        ASSERT_TRUE(writePoemFile(workingDir.filePath("100all.dat"), syntheticPoems()));
    }
    void TearDown() override { form.reset(); }

    QString historyPath() const { return historyFilePath(programDir.path()); }

    void create()
    {
        form = std::make_unique<Form1>(
            testEnvironment(sound, notifier, random, programDir.path(), workingDir.path()));
    }
    // Shows the window and waits until its first frame has started the history.
    void showUntilRecording()
    {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ASSERT_TRUE(QTest::qWaitFor([this] { return QFileInfo::exists(historyPath()); }, 5000));
    }
    // Opens 表示 > 成績… and waits until it has drawn the history; the window, or null.
    QWidget *openStatistics()
    {
        form->findChild<QAction *>(QStringLiteral("statisticsAction"))->trigger();
        QWidget *window = form->statisticsWindow();
        if (!window || !QTest::qWaitForWindowExposed(window))
            return nullptr;
        return QTest::qWaitFor([this] { return statisticsStatus().startsWith(u"答えの数"); }, 5000)
                   ? window
                   : nullptr;
    }
    QString statisticsStatus() const
    {
        QWidget *window = form->statisticsWindow();
        auto *status =
            window ? window->findChild<QLabel *>(QStringLiteral("statisticsStatus")) : nullptr;
        return status ? status->text() : QString();
    }
    // Starts the upper-phrase drill and answers poem 0 right once it is recorded.
    void answerRightOnce()
    {
        // The learner comes back to the drill's window from the statistics window: only then
        // does the question take keys.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QTest::mouseClick(modeButtonOf(*form, 0), Qt::LeftButton);
        ASSERT_TRUE(form->engine().started());
        QTest::qWait(30);
        answer(u"しものく1"_qs);
    }

    // Types `text` and presses Enter; the ticks the engine had counted at that moment.
    qint64 answer(const QString &text)
    {
        auto *box = form->findChild<QLineEdit *>(QStringLiteral("Text1"));
        box->setText(text);
        const qint64 ticks = form->engine().ticks();
        form->session().setPauseMilliseconds(0);
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_TRUE(
            QTest::qWaitFor([this] { return form->accessibleDescription() != u"判定表示中"_qs; }));
        return ticks;
    }

    QTemporaryDir programDir;
    QTemporaryDir workingDir;
    Journal journal;
    FakeSound sound{journal};
    ScriptedRandom random; // always poem 0
    FakeNotifier notifier;
    std::unique_ptr<Form1> form;
};

TEST_F(WindowHistoryTest, SqlLoadsAfterTheFirstFrameAndChartsWithTheStatisticsWindow)
{
    if (loaded("libQt6Sql") || loaded("libQt6Charts"))
        GTEST_SKIP() << "an earlier test in this process has loaded them already";
    create();
    EXPECT_FALSE(loaded("libQt6Sql"));
    EXPECT_FALSE(loaded("mirokasa_history_module"));
    // The window reaches a running copy's channel through a module too, never Qt Network itself.
    EXPECT_FALSE(loaded("libQt6Network"));
    showUntilRecording();
    EXPECT_TRUE(loaded("libQt6Sql"));
    EXPECT_TRUE(loaded("mirokasa_history_module"));
    EXPECT_FALSE(loaded("libQt6Charts"));

    auto *statistics = form->findChild<QAction *>(QStringLiteral("statisticsAction"));
    ASSERT_TRUE(statistics);
    EXPECT_EQ(statistics->text(), "成績(&R)…");
    statistics->trigger();
    EXPECT_TRUE(loaded("libQt6Charts"));
    QWidget *window = form->statisticsWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->windowModality(), Qt::NonModal);
    // Asked again, the same window comes to the front.
    statistics->trigger();
    EXPECT_EQ(form->statisticsWindow(), window);
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.messages.join(u'\n').toStdString();
}

TEST_F(WindowHistoryTest, EachAnswerOfADrillIsInTheHistoryWithItsResultAndTicks)
{
    create();
    showUntilRecording();
    QPushButton *upper = modeButtonOf(*form, 0);
    ASSERT_TRUE(upper);
    QTest::mouseClick(upper, Qt::LeftButton);
    ASSERT_TRUE(form->engine().started());

    // Poem 0 each time; its expected answer is しものく1, judged on 5 characters.
    QTest::qWait(50);
    const qint64 wrongTicks = answer(u"しものくに"_qs);
    const double afterWrong = form->engine().weight()[0];
    QTest::qWait(30);
    const qint64 correctTicks = answer(u"しものく1"_qs);
    const double afterCorrect = form->engine().weight()[0];
    QTest::qWait(30);
    const qint64 passTicks = answer(QString());
    ASSERT_GT(wrongTicks, 0);
    ASSERT_GT(correctTicks, wrongTicks);
    // The history is written on a thread of its own, so the window never waits for the file.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return sqliteRows(historyPath(), "SELECT count(*) FROM answer") == QStringList{"3"};
        },
        10000));

    EXPECT_EQ(sqliteRows(historyPath(),
                         "SELECT mode, question_length, judged_length, drill_set FROM drill"),
              QStringList{"0|0|5|全札"});
    const auto weight = [](double w) { return QString::number(w); };
    EXPECT_EQ(sqliteRows(historyPath(), "SELECT drill, poem, result, ticks, typed,"
                                        " CAST(weight_before AS INTEGER),"
                                        " CAST(weight_after AS INTEGER) FROM answer ORDER BY id"),
              QStringList(
                  {QStringLiteral("1|0|wrong|%1|しものくに|99999|%2")
                       .arg(wrongTicks)
                       .arg(weight(afterWrong)),
                   QStringLiteral("1|0|correct|%1|しものく1|%2|%3")
                       .arg(correctTicks)
                       .arg(weight(afterWrong), weight(afterCorrect)),
                   QStringLiteral("1|0|pass|%1||%2|%2").arg(passTicks).arg(weight(afterCorrect))}));
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.messages.join(u'\n').toStdString();
}

TEST_F(WindowHistoryTest, EachDrillIsASessionWithItsEndAndFigures)
{
    create();
    showUntilRecording();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::mouseClick(modeButtonOf(*form, 0), Qt::LeftButton);
    ASSERT_TRUE(form->engine().started());
    answer(u"しものくに"_qs);
    answer(u"しものく1"_qs);
    // 練習をやめる: an open-ended drill stopped, back on the start panel.
    form->findChild<QAction *>(QStringLiteral("stopAction"))->trigger();
    ASSERT_EQ(form->accessibleDescription(), u"開始画面"_qs);
    // A second one of the other mode, ended by the close.
    QTest::mouseClick(modeButtonOf(*form, 1), Qt::LeftButton);
    ASSERT_TRUE(form->engine().started());
    form.reset();
    EXPECT_EQ(sqliteRows(historyPath(), "SELECT mode, kind, set_name, planned, finished, asked,"
                                        " correct, wrong, ended IS NOT NULL FROM session"
                                        " ORDER BY id"),
              (QStringList{"0|open|全札|0|0|1|0|1|1", "1|open|全札|0|0|0|0|0|1"}));
}

TEST_F(WindowHistoryTest, TheOpenStatisticsWindowFollowsEachAnswer)
{
    create();
    showUntilRecording();
    ASSERT_TRUE(openStatistics());
    EXPECT_EQ(statisticsStatus(), "答えの数：0");
    answerRightOnce();
    EXPECT_TRUE(QTest::qWaitFor([this] { return statisticsStatus() == u"答えの数：1"; }, 5000))
        << statisticsStatus().toStdString();
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.messages.join(u'\n').toStdString();
}

TEST_F(WindowHistoryTest, TheCardMapFollowsTheModeFilter)
{
    create();
    showUntilRecording();
    answerRightOnce();
    QWidget *window = openStatistics();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitFor([this] { return statisticsStatus() == u"答えの数：1"; }, 5000));
    auto *modes = window->findChild<QComboBox *>(QStringLiteral("statisticsMode"));
    auto *map = window->findChild<QWidget *>(QStringLiteral("cardMap"));
    ASSERT_TRUE(modes && map);
    // The colour in the corner of a cell of the ten-by-ten map, as drawn.
    const auto cellColour = [map](int poem) {
        const QImage image = map->grab().toImage();
        const int w = map->width() / 10;
        const int h = map->height() / 10;
        return image.pixelColor((poem % 10) * w + 3, (poem / 10) * h + 3).name();
    };
    const QString unplayed = cellColour(99);
    struct Case
    {
        const char *mode;
        const char *status;
        bool played;
    };
    // Poem 1 was answered in 上の句モード only: 下の句モード shows it as never played.
    const Case cases[] = {{"上の句モード", "答えの数：1", true},
                          {"下の句モード", "答えの数：0", false},
                          {"両方のモード", "答えの数：1", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        modes->setCurrentIndex(modes->findText(QString::fromUtf8(c.mode)));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return statisticsStatus() == QString::fromUtf8(c.status); }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return (cellColour(0) != unplayed) == c.played; }, 5000))
            << cellColour(0).toStdString();
    }
}

TEST_F(WindowHistoryTest, EscClosesTheStatisticsWindow)
{
    create();
    showUntilRecording();
    QWidget *window = openStatistics();
    ASSERT_TRUE(window);
    // Under a virtual display a lone key now and then goes astray: pressed again until closed.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] {
            QWidget *open = form->statisticsWindow();
            if (!open)
                return true;
            open->activateWindow();
            QWidget *focus = open->focusWidget() ? open->focusWidget() : open;
            QTest::keyClick(focus, Qt::Key_Escape);
            return form->statisticsWindow() == nullptr;
        },
        5000));
    // The drill's window stays.
    EXPECT_TRUE(form->isVisible());
}

// A module folder that holds `source` (a module of the build, or nothing) under the name of
// `target`, or garbage when `source` is "garbage".
class ModuleFolderTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(modules.isValid() && program.isValid()); }
    void put(const QString &source, const QString &target)
    {
        const QString to = modules.filePath(target + QStringLiteral(".so"));
        if (source == u"garbage")
            ASSERT_TRUE(writeBytes(to, QByteArray(4096, '\x7f')));
        else
            ASSERT_TRUE(QFile::copy(
                QDir(QStringLiteral(MIROKASA_BINARY_DIR)).filePath(source + QStringLiteral(".so")),
                to));
    }
    QTemporaryDir modules;
    QTemporaryDir program;
    FakeNotifier notifier;
};

TEST_F(ModuleFolderTest, AModuleMissingOrOfTheWrongKindIsSaidOnceInPassingNamingItsFile)
{
    struct Case
    {
        const char *name;
        QString source; // what lies under the module's name; empty for nothing
        QString reasonPart;
    };
    const Case cases[] = {
        {"missing", {}, u"ファイルがありません"_qs},
        {"the other module under its name", u"mirokasa_stats_module"_qs, u"別の部品"_qs},
        {"garbage", u"garbage"_qs, u"読める"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString &name : QDir(modules.path()).entryList(QDir::Files))
            QFile::remove(modules.filePath(name));
        notifier.messages.clear();
        notifier.passing.clear();
        if (!c.source.isEmpty())
            put(c.source, u"mirokasa_history_module"_qs);
        HistoryAccess access(modules.path(), historyFilePath(program.path()), notifier);
        EXPECT_EQ(access.startRecording(), nullptr);
        EXPECT_EQ(access.startRecording(), nullptr);
        ASSERT_EQ(notifier.passing.size(), 1);
        EXPECT_EQ(notifier.messages, notifier.passing);
        const QString path =
            QDir::toNativeSeparators(modules.filePath(u"mirokasa_history_module.so"_qs));
        EXPECT_TRUE(notifier.passing[0].contains(u"履歴の部品「"_qs + path + u"」"_qs))
            << notifier.passing[0].toStdString();
        EXPECT_TRUE(notifier.passing[0].contains(c.reasonPart))
            << notifier.passing[0].toStdString();
        EXPECT_FALSE(QFileInfo::exists(historyFilePath(program.path())));
    }
}

TEST_F(ModuleFolderTest, AStatisticsModuleOfTheWrongKindIsSaidOnceAndOpensNothing)
{
    put(u"mirokasa_history_module"_qs, u"mirokasa_stats_module"_qs);
    HistoryAccess access(modules.path(), historyFilePath(program.path()), notifier);
    QWidget parent;
    for (int i = 0; i < 2; ++i)
        access.showStatistics(syntheticPoems(), QStringList(), QStringList(), &parent);
    EXPECT_EQ(access.statisticsWindow(), nullptr);
    ASSERT_EQ(notifier.passing.size(), 1);
    EXPECT_TRUE(notifier.passing[0].contains(u"成績表示の部品「"_qs))
        << notifier.passing[0].toStdString();
    EXPECT_TRUE(notifier.passing[0].contains(u"mirokasa_stats_module.so"_qs));
}

// A reset made before the recording has started is kept until it starts, and goes in before the
// one made after; the open statistics window then offers what came after it.
TEST(HistoryAccessReset, EveryResetIsKeptInTheHistoryAndTheStatisticsWindowFollows)
{
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    FakeNotifier notifier;
    const QString path = historyFilePath(program.path());
    QWidget parent;
    {
        HistoryAccess access(QStringLiteral(MIROKASA_BINARY_DIR), path, notifier);
        QList<double> before(poemCount, 250);
        before[3] = unplayedWeight;
        access.scoresReset(before);
        ASSERT_TRUE(access.startRecording());
        access.showStatistics(syntheticPoems(), {}, {}, &parent);
        QWidget *window = access.statisticsWindow();
        ASSERT_TRUE(window);
        auto *afterReset = window->findChild<QCheckBox *>(QStringLiteral("afterResetOnly"));
        ASSERT_TRUE(afterReset);
        EXPECT_TRUE(QTest::qWaitFor([afterReset] { return afterReset->isEnabled(); }, 10000));
        access.scoresReset(QList<double>(poemCount, unplayedWeight));
    }
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.messages.join(u'\n').toStdString();
    EXPECT_EQ(sqliteRows(path, QStringLiteral("SELECT r.id, w.weight_before FROM score_reset r"
                                              " JOIN reset_weight w ON w.reset = r.id"
                                              " WHERE w.poem IN (0, 3) ORDER BY r.id, w.poem")),
              QStringList({"1|250.0", "1|99999.0", "2|99999.0", "2|99999.0"}));
}

} // namespace
