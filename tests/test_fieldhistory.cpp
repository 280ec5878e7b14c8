// SPDX-License-Identifier: GPL-3.0-or-later
// 一人取り runs in the history file: the step that lets the session table hold them and adds the
// takes' table, every row of a file of the version before kept, and runs recorded and read back,
// also through the recording's own thread.

#include "history/backgroundrecording.h"
#include "history/fieldhistory.h"
#include "history/historydatabase.h"
#include "history/historyschema.h"

#include "coreapplication.h"
#include "drillfakes.h"
#include "historyfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the history code against SQLite files in a temporary directory. One path builds a file that
// stops one schema version short, fills it with raw SQL, lets HistoryDatabase bring it up to date,
// and compares every row through a separate plain connection. The other path hands the sample run
// of aRun to recordFieldRun or BackgroundRecording and reads it back, so the figures in aRun recur
// in the expected rows. Answers from BackgroundRecording arrive only while this thread processes
// its events.
constexpr int versionBefore = historySchemaVersion - 1;

// A session of each kind the version before knows, with nulls and a text that looks like SQL.
const char *const rowsBefore[] = {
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
    "INSERT INTO session (started, ended, mode, kind, drill_set, set_name, planned, finished,"
    " asked, total_ticks, seed, field_mode, level, changes, caught, missed, mistaken) VALUES"
    " ('2026-12-03T08:00:00.000', '2026-12-03T08:05:00.000', 0, 'kimariji', '', '', 100, 0, 5,"
    "  1234, 999999999999999999, 1, 'count', 4, 2, 2, 1)",
};

// Each test gets its own empty directory, so no file or schema version carries over from one test
// to the next.
class FieldHistoryTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path() const { return QDir(dir.path()).filePath(QStringLiteral("history.sqlite")); }

    // A file of the version before, as the program's own steps made it, with the rows above.
    void writeFileBefore()
    {
        PlainConnection old(path(), "old");
        QString reason;
        // The third argument stops the migration at that version; without it, as further down, the
        // steps run on to the newest one. The ASSERT macros return from the function they stand
        // in, so this helper has to be void.
        ASSERT_TRUE(migrateHistory(old.db(), &reason, versionBefore)) << reason.toStdString();
        for (const char *sql : rowsBefore)
            ASSERT_EQ(old.rows(sql), QStringList()) << sql;
    }
    // The order is fixed: index 0 is the drill, 1 the answer, 2 to 4 the three sessions. The
    // comparison after the migration relies on it to know which rows gain a column.
    static QStringList everyRow(PlainConnection &c)
    {
        return c.tableRows(u"drill"_qs) + c.tableRows(u"answer"_qs) + c.tableRows(u"session"_qs);
    }

    QTemporaryDir dir;
    FakeNotifier notifier;
};

// The side follows the parity of readIndex: 3 and 11 give Opponent, 8 gives Own. byEar keeps its
// default, which the tests expect to read back as 1.
FieldTake aTake(int poem, int readIndex, int length, int full, qint64 reaction, bool early = false)
{
    FieldTake take;
    take.poem = poem;
    take.readIndex = readIndex;
    take.side = readIndex % 2 ? FieldSide::Opponent : FieldSide::Own;
    take.kimarijiLength = length;
    take.fullLength = full;
    take.reaction = reaction;
    take.early = early;
    return take;
}

FieldRunResults aRun()
{
    FieldRunResults run;
    // Eighteen nines still fit SQLite's signed 64-bit integer but lie beyond 2^53, so a detour
    // through a double would turn them into 10^18 and be noticed.
    run.seed = 999999999999999999ULL;
    run.size = FieldSize::Own10;
    run.cards = 10;
    run.reads = 23;
    // One take for each case: poem 12 at its full length of 2, poem 40 shortened from 3 to 1, and
    // poem 7 early with a reaction of 0. Just the first qualifies as a full kimariji take.
    run.takes = {aTake(12, 3, 2, 2, 420), aTake(40, 8, 1, 3, 380), aTake(7, 11, 1, 1, 0, true)};
    run.fouls = {{5, 12, true}};
    run.missed = {{66, 2, 2}};
    return run;
}

TEST_F(FieldHistoryTest, AFileOfTheVersionBeforeTakesFieldRunsWithEveryRowKept)
{
    writeFileBefore();
    QStringList before;
    {
        // The block ends this connection before HistoryDatabase opens the same file.
        PlainConnection old(path(), "old again");
        before = everyRow(old);
        ASSERT_EQ(before.size(), 5);
        // Shows that the old table really turns the new kind away, so the later insert can succeed
        // only because the migration changed the table.
        EXPECT_TRUE(old.refusesSessionKind(u"field"_qs));
    }

    HistoryDatabase history(path());
    ASSERT_TRUE(history.openForRecording(notifier));
    EXPECT_TRUE(notifier.messages.isEmpty());
    // No file under a damaged name means the old file was upgraded in place and not set aside for
    // a fresh one.
    EXPECT_TRUE(QDir(dir.path()).entryList({"history.sqlite.damaged-*"}).isEmpty());
    QString reason;
    const QDateTime started(QDate(2027, 1, 2), QTime(10, 0));
    const std::optional<qint64> id =
        recordFieldRun(history.database(), started, started.addSecs(300), aRun(), &reason);
    ASSERT_TRUE(id) << reason.toStdString();

    PlainConnection migrated(path(), "migrated");
    EXPECT_EQ(migrated.value("PRAGMA user_version"), QString::number(historySchemaVersion));
    EXPECT_EQ(migrated.value("PRAGMA integrity_check"), "ok");
    // Every old row as it was, with nothing in the new column.
    QStringList after = everyRow(migrated);
    // The extra row is the field session just recorded; its takes are in field_take, which
    // everyRow does not read.
    ASSERT_EQ(after.size(), before.size() + 1);
    // Drill and answer, at 0 and 1, must match exactly. Sessions, from 2 on, end in one more
    // column, so an old row "a|b" is expected as "a|b|NULL".
    for (qsizetype i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], i < 2 ? before[i] : before[i] + "|NULL") << i;
    // Ten cards become planned, 23 reads become asked, and the three takes, one foul and one
    // missed card become the counts 3, 1 and 1.
    EXPECT_EQ(migrated.rows("SELECT kind, planned, finished, asked, correct, otetsuki, missed,"
                            " seed, field_size FROM session WHERE kind = 'field'"),
              QStringList{"field|10|0|23|3|1|1|999999999999999999|own10"});
    // Ordering by id gives the order of insertion, which has to be the order of the takes in the
    // run.
    EXPECT_EQ(migrated.rows("SELECT read_index, poem, side, kimariji_length, full_length,"
                            " reaction_ms, early, by_ear FROM field_take ORDER BY id"),
              (QStringList{"3|12|opponent|2|2|420|0|1", "8|40|own|1|3|380|0|1",
                           "11|7|opponent|1|1|0|1|1"}));
    // SQLite drops a table's indexes together with the table, so a step that rebuilds session must
    // create this one again.
    EXPECT_EQ(migrated.rows("SELECT name FROM sqlite_master WHERE type = 'index'"
                            " AND tbl_name = 'session'"),
              QStringList{"session_by_start"});
    EXPECT_EQ(migrated.rows("SELECT name FROM sqlite_master WHERE name = 'session_v6'"),
              QStringList());
    // Kinds and sizes the program does not write are still refused.
    EXPECT_TRUE(migrated
                    .rows("INSERT INTO session (started, mode, kind, drill_set, set_name,"
                          " planned) VALUES ('x', 0, 'other', '', '', 1)")
                    .value(0)
                    .startsWith("error:"));
    // The kind is a valid one here, so the size alone can cause the refusal. An accepted insert
    // would return no rows, and value(0) would then be an empty string that fails the check.
    EXPECT_TRUE(migrated
                    .rows("INSERT INTO session (started, mode, kind, drill_set, set_name,"
                          " planned, field_size) VALUES ('x', 0, 'field', '', '', 1, 'big')")
                    .value(0)
                    .startsWith("error:"));
    // The file is what the program's own steps make from nothing.
    PlainConnection own(QDir(dir.path()).filePath("own.sqlite"), "own");
    ASSERT_TRUE(migrateHistory(own.db(), &reason)) << reason.toStdString();
    const char *schema = "SELECT type, name, sql FROM sqlite_master ORDER BY name";
    // sqlite_master keeps the text of each CREATE statement, so a file upgraded in two stages must
    // match a new one to the letter, not just in its columns.
    EXPECT_EQ(migrated.rows(schema), own.rows(schema));
}

TEST_F(FieldHistoryTest, AStepThatFailsLeavesTheFileBeforeWhole)
{
    writeFileBefore();
    PlainConnection old(path(), "old");
    // Occupies the name of the table the step wants to create, which makes the step fail on a file
    // that is otherwise in order.
    old.rows("CREATE TABLE field_take (x)");
    const QStringList before = everyRow(old);
    QString reason;
    EXPECT_FALSE(migrateHistory(old.db(), &reason));
    EXPECT_FALSE(reason.isEmpty());
    // The version must stay behind along with the rows; a raised number would mark the step as
    // done.
    EXPECT_EQ(old.value("PRAGMA user_version"), QString::number(versionBefore));
    EXPECT_EQ(everyRow(old), before);
    // The index goes if session is dropped on the way, so finding it here shows that such work was
    // undone as well.
    EXPECT_EQ(old.value("SELECT name FROM sqlite_master WHERE name = 'session_by_start'"),
              "session_by_start");
}

TEST_F(FieldHistoryTest, TakesAreReadBackAndTheFullKimarijiTakesSetApart)
{
    HistoryDatabase history(path());
    ASSERT_TRUE(history.openForRecording(notifier));
    QString reason;
    const QDateTime day(QDate(2027, 1, 1), QTime(9, 0));
    FieldRunResults second = aRun();
    // Each take breaks one condition of the full kimariji query: poem 12 is taken at length 1 of
    // 2, and poem 40, at its full 3 of 3, loses byEar on the next line.
    second.takes = {aTake(12, 40, 1, 2, 300), aTake(40, 2, 3, 3, 610)};
    second.takes[1].byEar = false;
    ASSERT_TRUE(recordFieldRun(history.database(), day, day.addSecs(60), aRun(), &reason));
    ASSERT_TRUE(
        recordFieldRun(history.database(), day.addDays(1), day.addDays(1), second, &reason));

    const std::optional<QList<FieldTakeRow>> rows = readFieldTakes(history.database(), &reason);
    ASSERT_TRUE(rows) << reason.toStdString();
    // Three takes of the first run come first, at 0 to 2, then two of the second, at 3 and 4.
    ASSERT_EQ(rows->size(), 5);
    EXPECT_EQ(rows->at(0).started, day);
    EXPECT_EQ(rows->at(3).started, day.addDays(1));
    EXPECT_EQ(rows->at(3).take.kimarijiLength, 1);
    EXPECT_FALSE(rows->at(4).take.byEar);

    // Only takes by ear, after the deciding sound, with the card's full kimariji.
    const auto full = readFullKimarijiTakes(history.database(), &reason);
    ASSERT_TRUE(full);
    // Of the five takes, 420 alone remains: 380 and 300 were at shortened lengths, 0 was early and
    // 610 was not by ear.
    EXPECT_EQ(*full, (QHash<int, QList<qint64>>{{12, {420}}}));
}

TEST_F(FieldHistoryTest, TheRecordingKeepsARunOnItsOwnThread)
{
    const QDateTime started = QDateTime::currentDateTime().addSecs(-60);
    {
        // The block destroys the recording before the file is inspected through another
        // connection.
        BackgroundRecording recording(path(), notifier);
        recording.fieldRunEnded(started, aRun());
        // The takes at their full kimariji, read on the recording's thread, told on this one.
        std::optional<QHash<int, QList<qint64>>> told;
        // Asked for after the run was handed over, so the answer has to include that run.
        recording.readFullKimarijiTakes(
            [&](const QHash<int, QList<qint64>> &takes) { told = takes; });
        recording.waitForQueue();
        // The queue is finished, yet the callback must still be waiting for this thread's event
        // loop. The lambda writes told without a lock, which is sound only if it runs on this
        // thread.
        EXPECT_FALSE(told) << "told on the recording's thread";
        QElapsedTimer waited;
        waited.start();
        // The five-second limit turns an answer that never comes into a failed assertion instead
        // of a hang.
        while (!told && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_TRUE(told);
        EXPECT_EQ(*told, (QHash<int, QList<qint64>>{{12, {420}}}));
    }
    EXPECT_TRUE(notifier.messages.isEmpty());
    PlainConnection c(path(), "after");
    EXPECT_EQ(c.value("SELECT count(*) FROM field_take"), "3");
    EXPECT_EQ(c.value("SELECT kind FROM session"), "field");
}

} // namespace
