// SPDX-License-Identifier: GPL-3.0-or-later
// Sessions in the history file: the migration that adds them to a file of the version before,
// every row of it kept, and sessions recorded as they start and end and read back for 成績.

#include "history/historydatabase.h"
#include "history/historyrecorder.h"
#include "history/historyschema.h"
#include "history/sessionhistory.h"

#include "coreapplication.h"
#include "drillfakes.h"
#include "historyfixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The statements that made a version-2 history, as the program wrote it before sessions: the
// drills and answers of version 1, then the reaction time and the index of version 2.
const char *const version2Schema[] = {
    "CREATE TABLE drill ("
    " id INTEGER PRIMARY KEY,"
    " started TEXT NOT NULL,"
    " mode INTEGER NOT NULL,"
    " question_length INTEGER NOT NULL,"
    " judged_length INTEGER NOT NULL,"
    " drill_set TEXT NOT NULL)",
    "CREATE TABLE answer ("
    " id INTEGER PRIMARY KEY,"
    " drill INTEGER NOT NULL REFERENCES drill(id),"
    " answered TEXT NOT NULL,"
    " poem INTEGER NOT NULL,"
    " typed TEXT NOT NULL,"
    " result TEXT NOT NULL"
    "  CHECK (result IN ('correct', 'wrong', 'pass', 'otetsuki')),"
    " ticks INTEGER NOT NULL,"
    " first_key_ticks INTEGER,"
    " weight_before REAL NOT NULL,"
    " weight_after REAL NOT NULL)",
    "ALTER TABLE answer ADD COLUMN reaction_ticks INTEGER",
    "CREATE INDEX answer_by_poem ON answer (poem, id)",
    "PRAGMA user_version = 2",
};

// Two drills and answers of every kind, with the nulls, the empty text of a pass, a weight past
// what a float holds and a text that looks like SQL.
const char *const version2Rows[] = {
    "INSERT INTO drill VALUES (1, '2026-12-01T09:00:00.000', 0, 0, 5, '全札'),"
    " (2, '2026-12-02T20:15:30.250', 1, 3, 7, '一字決まり・友札 あさ')",
    "INSERT INTO answer (drill, answered, poem, typed, result, ticks, first_key_ticks,"
    " reaction_ticks, weight_before, weight_after) VALUES"
    " (1, '2026-12-01T09:00:05.120', 0, 'わがころもで', 'correct', 512, 130, NULL, 99999, 50255),"
    " (1, '2026-12-01T09:00:09.000', 17, '''); DROP TABLE drill; --', 'wrong', 300, 12, 4,"
    "  70368744177664, 84442493013196.8),"
    " (1, '2026-12-01T09:00:12.000', 17, '', 'pass', 610, NULL, NULL, 480, 480),"
    " (2, '2026-12-02T20:15:31.000', 99, '', 'otetsuki', 20, 20, NULL, 100, 120),"
    " (2, '2026-12-02T20:15:40.999', 43, 'おうことの', 'correct', 75, 30, 18, 120, 97)",
};

class SessionHistoryTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path() const { return historyFilePath(dir.path()); }

    // Every row of every table, for comparing a file before and after.
    static QStringList everyRow(PlainConnection &c)
    {
        return c.tableRows(u"drill"_qs) + c.tableRows(u"answer"_qs, answerColumnsBefore6);
    }
    static QStringList schemaOf(PlainConnection &c)
    {
        return c.rows("SELECT type, name, sql FROM sqlite_master ORDER BY name");
    }

    QTemporaryDir dir;
    FakeNotifier notifier;
};

Session aSession(SessionKind kind, const QDateTime &started)
{
    Session s;
    s.started = started;
    s.setKey = QStringLiteral("kimariji:1");
    s.setName = QStringLiteral("一字決まり");
    s.mode = Mode::LowerPhrase;
    s.kind = kind;
    s.planned = kind == SessionKind::Pass ? 7 : 0;
    return s;
}

TEST_F(SessionHistoryTest, AVersionTwoFileGetsSessionsWithEveryRowKept)
{
    QStringList before;
    {
        PlainConnection old(path(), "old");
        old.rows("PRAGMA journal_mode = WAL");
        for (const char *sql : version2Schema)
            ASSERT_EQ(old.rows(sql), QStringList()) << sql;
        for (const char *sql : version2Rows)
            ASSERT_EQ(old.rows(sql), QStringList()) << sql;
        before = everyRow(old);
        ASSERT_EQ(before.size(), 7);
    }
    {
        // The fixture is what the program's own steps to version 2 make.
        PlainConnection own(QDir(dir.path()).filePath("own.sqlite"), "own");
        QString reason;
        ASSERT_TRUE(migrateHistory(own.db(), &reason, 2)) << reason.toStdString();
        PlainConnection old(path(), "old again");
        EXPECT_EQ(schemaOf(old), schemaOf(own));
    }

    {
        HistoryDatabase history(path());
        ASSERT_TRUE(history.openForRecording(notifier));
        // The answers go on into the old tables after the step.
        HistoryRecorder recorder(history, notifier);
        recorder.answered({5, AnswerResult::Correct, "あ", 40, 10, std::nullopt, 200, 120});
    }
    EXPECT_TRUE(notifier.messages.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList({"history.sqlite.damaged-*"}).isEmpty());

    PlainConnection migrated(path(), "migrated");
    EXPECT_EQ(migrated.value("PRAGMA user_version"), QString::number(historySchemaVersion));
    EXPECT_EQ(migrated.value("PRAGMA integrity_check"), "ok");
    const QStringList after = everyRow(migrated);
    ASSERT_EQ(after.size(), before.size() + 2); // the new answer and its drill
    EXPECT_EQ(after.first(2), before.first(2));
    EXPECT_EQ(after.sliced(3, 5), before.sliced(2, 5));
    EXPECT_EQ(migrated.value("SELECT count(*) FROM session"), "0");
    // The session's columns, first as sessions brought them; later versions add after them.
    EXPECT_EQ(migrated.rows("SELECT name FROM pragma_table_info('session')").first(17),
              QStringList({"id", "started", "ended", "mode", "kind", "drill_set", "set_name",
                           "planned", "finished", "asked", "correct", "wrong", "passes", "otetsuki",
                           "total_ticks", "mean_ticks", "median_ticks"}));
}

TEST_F(SessionHistoryTest, AStepThatFailsLeavesTheFileAtItsVersionWithItsRows)
{
    PlainConnection old(path(), "old");
    for (const char *sql : version2Schema)
        ASSERT_EQ(old.rows(sql), QStringList()) << sql;
    for (const char *sql : version2Rows)
        ASSERT_EQ(old.rows(sql), QStringList()) << sql;
    // A table in the way of the new one: the step must roll back whole.
    old.rows("CREATE TABLE session (x)");
    const QStringList before = everyRow(old);
    QString reason;
    EXPECT_FALSE(migrateHistory(old.db(), &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(old.value("PRAGMA user_version"), "2");
    EXPECT_EQ(everyRow(old), before);
    EXPECT_EQ(old.rows("SELECT name FROM sqlite_master WHERE name = 'session_by_start'"),
              QStringList());
}

TEST_F(SessionHistoryTest, SessionsAreRecordedAsTheyStartAndEndAndReadBackLatestFirst)
{
    HistoryDatabase history(path());
    ASSERT_TRUE(history.openForRecording(notifier));
    QSqlDatabase &db = history.database();
    QString reason;
    const QDateTime day(QDate(2026, 12, 24), QTime(10, 0));

    Session pass = aSession(SessionKind::Pass, day);
    const std::optional<qint64> passId = recordSessionStart(db, pass, &reason);
    ASSERT_TRUE(passId) << reason.toStdString();
    pass.ended = day.addSecs(95).addMSecs(250);
    pass.finished = true;
    SessionSummary figures;
    figures.asked = 7;
    figures.right = 5;
    figures.wrong = 3;
    figures.passes = 1;
    figures.otetsuki = 2;
    figures.totalTicks = 9025;
    figures.meanTicks = 123.5;
    figures.medianTicks = 110;
    ASSERT_TRUE(recordSessionEnd(db, *passId, pass, figures, &reason)) << reason.toStdString();

    // An open-ended drill that never ended: the program was closed before.
    Session open = aSession(SessionKind::OpenEnded, day.addSecs(600));
    open.setKey = QString();
    open.setName = QStringLiteral("全札");
    ASSERT_TRUE(recordSessionStart(db, open, &reason));
    // A session ended with no correct answer has no times.
    Session early = aSession(SessionKind::Pass, day.addSecs(1200));
    const std::optional<qint64> earlyId = recordSessionStart(db, early, &reason);
    ASSERT_TRUE(earlyId);
    early.ended = day.addSecs(1230);
    SessionSummary none;
    none.asked = 1;
    none.passes = 1;
    none.totalTicks = 300;
    ASSERT_TRUE(recordSessionEnd(db, *earlyId, early, none, &reason));
    EXPECT_FALSE(recordSessionEnd(db, 999, early, none, &reason));

    const std::optional<QList<SessionRow>> rows = readRecentSessions(db, 10, &reason);
    ASSERT_TRUE(rows) << reason.toStdString();
    ASSERT_EQ(rows->size(), 3);
    const SessionRow &latest = rows->at(0);
    EXPECT_EQ(latest.id, *earlyId);
    EXPECT_FALSE(latest.finished);
    ASSERT_TRUE(latest.figures);
    EXPECT_EQ(latest.figures->passes, 1);
    EXPECT_EQ(latest.figures->meanTicks, std::nullopt);
    EXPECT_EQ(latest.figures->medianTicks, std::nullopt);

    const SessionRow &unended = rows->at(1);
    EXPECT_EQ(unended.kind, SessionKind::OpenEnded);
    EXPECT_EQ(unended.setKey, "");
    EXPECT_EQ(unended.setName, "全札");
    EXPECT_EQ(unended.ended, std::nullopt);
    EXPECT_EQ(unended.figures, std::nullopt);

    const SessionRow &first = rows->at(2);
    EXPECT_EQ(first.started, day);
    EXPECT_EQ(first.ended, day.addMSecs(95250));
    EXPECT_EQ(first.mode, Mode::LowerPhrase);
    EXPECT_EQ(first.kind, SessionKind::Pass);
    EXPECT_EQ(first.setKey, "kimariji:1");
    EXPECT_EQ(first.setName, "一字決まり");
    EXPECT_EQ(first.planned, 7);
    EXPECT_TRUE(first.finished);
    EXPECT_EQ(first.figures, figures);

    const std::optional<QList<SessionRow>> two = readRecentSessions(db, 2, &reason);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->size(), 2);
}

TEST_F(SessionHistoryTest, ARowWrittenBadlyIsLeftOutOfTheList)
{
    {
        HistoryDatabase history(path());
        ASSERT_TRUE(history.openForRecording(notifier));
    }
    PlainConnection c(path());
    c.rows("INSERT INTO session (started, mode, kind, drill_set, set_name, planned) VALUES"
           " ('2026-12-24T10:00:00.000', 0, 'open', '', '全札', 0),"
           " ('not a time', 0, 'open', '', '全札', 0),"
           " ('2026-12-24T11:00:00.000', 7, 'pass', '', '全札', 0)");
    QString reason;
    const std::optional<QList<SessionRow>> rows = readRecentSessions(c.db(), 10, &reason);
    ASSERT_TRUE(rows) << reason.toStdString();
    ASSERT_EQ(rows->size(), 1);
    EXPECT_EQ(rows->first().started, QDateTime(QDate(2026, 12, 24), QTime(10, 0)));
}

} // namespace
