// SPDX-License-Identifier: GPL-3.0-or-later
// The window with its history, in process on the offscreen platform with the real modules: what
// loads when, and a short drill found in the history file with its results and ticks.

#include "window/form1.h"

#include "drill/drillsession.h"

#include "drill/drillengine.h"
#include "history/historyfile.h"

#include "drillfakes.h"
#include "poemfixture.h"
#include "windowtesting.h"

#include <QAction>
#include <QFileInfo>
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

} // namespace
