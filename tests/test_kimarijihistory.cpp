// SPDX-License-Identifier: GPL-3.0-or-later
// 決まり字変化 runs in the history file: the step that lets the session table hold them, every
// row of a file of the version before kept, and runs recorded and read back, also through the
// recording's own thread.

#include "history/backgroundrecording.h"
#include "history/historydatabase.h"
#include "history/historyschema.h"
#include "history/kimarijihistory.h"
#include "history/sessionhistory.h"

#include "coreapplication.h"
#include "drillfakes.h"
#include "historyfixture.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A session of each kind and an answer of a drill, with nulls, an unended session and a text
// that looks like SQL, as a file of the version before holds them.
const char *const version3Rows[] = {
    "INSERT INTO drill VALUES (1, '2026-12-01T09:00:00.000', 0, 0, 5, '')",
    "INSERT INTO answer (drill, answered, poem, typed, result, ticks, first_key_ticks,"
    " reaction_ticks, weight_before, weight_after) VALUES"
    " (1, '2026-12-01T09:00:05.120', 0, 'わがころもで', 'correct', 512, 130, 40, 99999, 50255)",
    "INSERT INTO session (started, ended, mode, kind, drill_set, set_name, planned, finished,"
    " asked, correct, wrong, passes, otetsuki, total_ticks, mean_ticks, median_ticks) VALUES"
    " ('2026-12-01T09:00:00.000', '2026-12-01T09:10:00.000', 0, 'pass', 'kimariji:1',"
    "  '一字決まり', 7, 1, 7, 5, 3, 1, 2, 9025, 123.5, 110),"
    " ('2026-12-02T20:00:00.000', NULL, 1, 'open', '', ''');DROP TABLE session;--', 0, 0,"
    "  NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)",
};

class KimarijiHistoryTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path() const { return QDir(dir.path()).filePath(QStringLiteral("history.sqlite")); }

    // A version-3 file, as the program's own steps made it, with the rows above.
    void writeVersion3File()
    {
        PlainConnection old(path(), "old");
        QString reason;
        ASSERT_TRUE(migrateHistory(old.db(), &reason, 3)) << reason.toStdString();
        for (const char *sql : version3Rows)
            ASSERT_EQ(old.rows(sql), QStringList()) << sql;
    }
    QStringList everyRow(PlainConnection &c)
    {
        return c.tableRows(u"drill"_qs) + c.tableRows(u"answer"_qs, answerColumnsBefore6) +
               c.tableRows(u"session"_qs, sessionColumnsOfVersion3);
    }

    QTemporaryDir dir;
    FakeNotifier notifier;
};

KimarijiRunResults aRun()
{
    KimarijiRunResults run;
    // The longest seed a learner can type: it must come back whole.
    run.seed = 999999999999999999ULL;
    run.fieldMode = true;
    run.level = ChangeAnswerLevel::Count;
    run.cards = 100;
    run.reads = 5;
    run.asked = 4;
    run.caught = 2;
    run.missed = 2;
    run.mistaken = 1;
    run.ticks = 1234;
    return run;
}

void expectSameRun(const KimarijiRunResults &read, const KimarijiRunResults &written)
{
    EXPECT_EQ(read.seed, written.seed);
    EXPECT_EQ(read.fieldMode, written.fieldMode);
    EXPECT_EQ(read.level, written.level);
    EXPECT_EQ(read.cards, written.cards);
    EXPECT_EQ(read.reads, written.reads);
    EXPECT_EQ(read.asked, written.asked);
    EXPECT_EQ(read.caught, written.caught);
    EXPECT_EQ(read.missed, written.missed);
    EXPECT_EQ(read.mistaken, written.mistaken);
    EXPECT_EQ(read.ticks, written.ticks);
}

TEST_F(KimarijiHistoryTest, AVersionThreeFileTakesKimarijiRunsWithEveryRowKept)
{
    writeVersion3File();
    QStringList before;
    {
        PlainConnection old(path(), "old again");
        before = everyRow(old);
        ASSERT_EQ(before.size(), 4);
        // The old table refuses the new kind: this is what the step is for.
        EXPECT_TRUE(old.refusesSessionKind(u"kimariji"_qs));
    }

    HistoryDatabase history(path());
    ASSERT_TRUE(history.openForRecording(notifier));
    EXPECT_TRUE(notifier.messages.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList({"history.sqlite.damaged-*"}).isEmpty());
    QString reason;
    const QDateTime started(QDate(2026, 12, 24), QTime(10, 0));
    ASSERT_TRUE(
        recordKimarijiRun(history.database(), started, started.addSecs(90), aRun(), &reason))
        << reason.toStdString();

    PlainConnection migrated(path(), "migrated");
    EXPECT_EQ(migrated.value("PRAGMA user_version"), QString::number(historySchemaVersion));
    EXPECT_EQ(migrated.value("PRAGMA integrity_check"), "ok");
    const QStringList after = everyRow(migrated);
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after.first(before.size()), before);
    // The old rows have nothing in the new columns; the index is back on the rebuilt table.
    EXPECT_EQ(migrated.rows("SELECT count(*) FROM session WHERE seed IS NULL AND level IS NULL"
                            " AND caught IS NULL"),
              QStringList({"2"}));
    EXPECT_EQ(migrated.value("SELECT name FROM sqlite_master WHERE type = 'index'"
                             " AND tbl_name = 'session'"),
              "session_by_start");
    EXPECT_EQ(migrated.rows("SELECT name FROM sqlite_master WHERE name = 'session_v5'"),
              QStringList());
    // A kind the program does not write is still refused.
    EXPECT_TRUE(migrated
                    .rows("INSERT INTO session (started, mode, kind, drill_set, set_name,"
                          " planned) VALUES ('x', 0, 'other', '', '', 1)")
                    .value(0)
                    .startsWith("error:"));
    // The file is what the program's own steps make from nothing.
    PlainConnection own(QDir(dir.path()).filePath("own.sqlite"), "own");
    ASSERT_TRUE(migrateHistory(own.db(), &reason)) << reason.toStdString();
    const char *schema = "SELECT type, name, sql FROM sqlite_master ORDER BY name";
    EXPECT_EQ(migrated.rows(schema), own.rows(schema));
}

TEST_F(KimarijiHistoryTest, AStepThatFailsLeavesTheVersionThreeFileWhole)
{
    writeVersion3File();
    PlainConnection old(path(), "old");
    // A table in the way of the rebuilt one: the step must roll back whole.
    old.rows("CREATE TABLE session_v5 (x)");
    const QStringList before = everyRow(old);
    QString reason;
    EXPECT_FALSE(migrateHistory(old.db(), &reason));
    EXPECT_FALSE(reason.isEmpty());
    // The step before it, the resets' tables, went through on its own.
    EXPECT_EQ(old.value("PRAGMA user_version"), "4");
    EXPECT_EQ(everyRow(old), before);
    EXPECT_EQ(old.value("SELECT name FROM sqlite_master WHERE name = 'session_by_start'"),
              "session_by_start");
}

TEST_F(KimarijiHistoryTest, RunsAreReadBackLatestFirstAndApartFromTheDrills)
{
    HistoryDatabase history(path());
    ASSERT_TRUE(history.openForRecording(notifier));
    QSqlDatabase &db = history.database();
    QString reason;
    const QDateTime day(QDate(2026, 12, 24), QTime(10, 0));

    Session pass;
    pass.started = day.addSecs(30);
    pass.kind = SessionKind::Pass;
    ASSERT_TRUE(recordSessionStart(db, pass, &reason));
    const KimarijiRunResults first = aRun();
    KimarijiRunResults second;
    second.seed = 0;
    second.level = ChangeAnswerLevel::Picked;
    second.cards = 100;
    second.reads = 100;
    ASSERT_TRUE(recordKimarijiRun(db, day, day.addMSecs(61250), first, &reason));
    ASSERT_TRUE(recordKimarijiRun(db, day.addSecs(600), day.addSecs(1200), second, &reason));
    PlainConnection plain(path(), "plain");
    EXPECT_EQ(plain.rows("SELECT kind, finished, planned, asked FROM session WHERE kind ="
                         " 'kimariji' ORDER BY id"),
              QStringList({"kimariji|0|100|5", "kimariji|1|100|100"}));

    const std::optional<QList<KimarijiRunRow>> runs = readRecentKimarijiRuns(db, 10, &reason);
    ASSERT_TRUE(runs) << reason.toStdString();
    ASSERT_EQ(runs->size(), 2);
    expectSameRun(runs->at(0).results, second);
    EXPECT_TRUE(runs->at(0).results.complete());
    expectSameRun(runs->at(1).results, first);
    EXPECT_EQ(runs->at(1).started, day);
    EXPECT_EQ(runs->at(1).ended, day.addMSecs(61250));

    // The drills' list holds only drills and 札流し.
    const std::optional<QList<SessionRow>> sessions = readRecentSessions(db, 10, &reason);
    ASSERT_TRUE(sessions);
    ASSERT_EQ(sessions->size(), 1);
    EXPECT_EQ(sessions->at(0).kind, SessionKind::Pass);
}

TEST_F(KimarijiHistoryTest, TheRecordingKeepsARunOnItsOwnThread)
{
    const QDateTime started = QDateTime::currentDateTime().addSecs(-60);
    {
        BackgroundRecording recording(path(), notifier);
        recording.kimarijiRunEnded(started, aRun());
        recording.waitForQueue();
    }
    EXPECT_TRUE(notifier.messages.isEmpty());
    HistoryDatabase history(path());
    QString reason;
    ASSERT_TRUE(history.openForReading(&reason)) << reason.toStdString();
    const std::optional<QList<KimarijiRunRow>> runs =
        readRecentKimarijiRuns(history.database(), 10, &reason);
    ASSERT_TRUE(runs) << reason.toStdString();
    ASSERT_EQ(runs->size(), 1);
    expectSameRun(runs->at(0).results, aRun());
    EXPECT_EQ(runs->at(0).started, started);
    EXPECT_GE(runs->at(0).ended, started);
}

} // namespace
