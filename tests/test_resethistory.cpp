// SPDX-License-Identifier: GPL-3.0-or-later
// Resets of the scores in the history file: the migration that adds them to a file of the version
// before, every row of it kept; each reset recorded in order with the answers, through a busy
// file and on the recording's own thread, and read back with every weight it set back.

#include "history/backgroundrecording.h"
#include "history/historydatabase.h"
#include "history/historyrecorder.h"
#include "history/historyschema.h"
#include "history/resethistory.h"
#include "history/sessionhistory.h"

#include "coreapplication.h"
#include "drillfakes.h"
#include "historyfixture.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Gives each test a fresh temporary directory with the history file in it and a notifier that
// collects messages. The tests write through the history classes and read back through a
// PlainConnection or readScoreResets, so the checks are on what reached the file. Where a
// recording has to be finished before the file is checked, it lives in an inner block that ends
// first.
class ResetHistoryTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path() const { return historyFilePath(dir.path()); }

    // Drills come first, then answers, then sessions, and the migration test picks rows by that
    // order. Answers and sessions are read through fixed column lists, so a column added by a
    // later version does not change the text compared.
    static QStringList everyRow(PlainConnection &c)
    {
        return c.tableRows(u"drill"_qs) + c.tableRows(u"answer"_qs, answerColumnsBefore6) +
               c.tableRows(u"session"_qs, sessionColumnsOfVersion3);
    }
    // The SQL text is part of the row, so a migrated table must match a new one down to its CREATE
    // statement. Sorting by name keeps the order of creation out of the comparison.
    static QStringList schemaOf(PlainConnection &c)
    {
        return c.rows("SELECT type, name, sql FROM sqlite_master ORDER BY name");
    }

    QTemporaryDir dir;
    FakeNotifier notifier;
};

// Only the poem and its two weights vary; the rest is the same for every answer made here.
AnswerEvent answer(int poem, double before, double after)
{
    return AnswerEvent{poem,         AnswerResult::Correct, "あ",   40,
                       std::nullopt, std::nullopt,          before, after};
}

// Weights that tell every poem apart, a never-played one among them.
QList<double> distinctWeights()
{
    // Poem 0 gets 100, poem 49 gets 222.5 and poem 99 gets 347.5. No two poems share a weight, so
    // one stored under the wrong poem shows up.
    QList<double> weights;
    for (int poem = 0; poem < poemCount; ++poem)
        weights.append(poem == 50 ? unplayedWeight : 100 + poem * 2.5);
    return weights;
}

TEST_F(ResetHistoryTest, AVersionThreeFileGetsResetsWithEveryRowKept)
{
    QStringList before;
    {
        // A version-3 file as the program's own steps make it, with answers and sessions in it.
        PlainConnection old(path(), "old");
        old.rows("PRAGMA journal_mode = WAL");
        QString reason;
        // The 3 stops the migration at that version; the user_version check at the end of this
        // block confirms it.
        ASSERT_TRUE(migrateHistory(old.db(), &reason, 3)) << reason.toStdString();
        old.rows("INSERT INTO drill VALUES (1, '2026-12-01T09:00:00.000', 0, 0, 5, '全札')");
        // One answer that lowers its weight and one pass with no first key, so that a NULL and an
        // unchanged weight go through the migration too.
        ASSERT_EQ(old.rows("INSERT INTO answer (drill, answered, poem, typed, result, ticks,"
                           " first_key_ticks, reaction_ticks, weight_before, weight_after) VALUES"
                           " (1, '2026-12-01T09:00:05.120', 0, 'わがころもで', 'correct', 512,"
                           " 130, NULL, 99999, 50255),"
                           " (1, '2026-12-01T09:00:12.000', 17, '', 'pass', 610, NULL, 4, 480,"
                           " 480)"),
                  QStringList());
        Session session;
        session.started = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
        session.setName = QStringLiteral("全札");
        ASSERT_TRUE(recordSessionStart(old.db(), session, &reason)) << reason.toStdString();
        before = everyRow(old);
        // One drill, two answers and one session; the positions used further down rest on this
        // count.
        ASSERT_EQ(before.size(), 4);
        ASSERT_EQ(old.value("PRAGMA user_version"), "3");
    }
    {
        HistoryDatabase history(path());
        // Opening for recording is the step that brings the file from version 3 to the current
        // one.
        ASSERT_TRUE(history.openForRecording(notifier));
        HistoryRecorder recorder(history, notifier);
        // Recorded ahead of the new answer, so the reset must name answer 2, the last of the old
        // file, and not answer 3.
        recorder.scoresReset({QDateTime(QDate(2026, 12, 2), QTime(8, 0)), distinctWeights()});
        recorder.answered(answer(5, unplayedWeight, 120));
    }
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.messages.join(u'\n').toStdString();
    EXPECT_TRUE(QDir(dir.path()).entryList({"history.sqlite.damaged-*"}).isEmpty());

    PlainConnection migrated(path(), "migrated");
    EXPECT_EQ(migrated.value("PRAGMA user_version"), QString::number(historySchemaVersion));
    EXPECT_EQ(migrated.value("PRAGMA integrity_check"), "ok");
    const QStringList after = everyRow(migrated);
    // The order is now old drill, new drill, two old answers, new answer, session.
    ASSERT_EQ(after.size(), before.size() + 2); // the new answer and its drill
    EXPECT_EQ(after.first(1), before.first(1));
    // The new drill moves the old answers from index 1 to index 2.
    EXPECT_EQ(after.sliced(2, 2), before.sliced(1, 2));
    EXPECT_EQ(after.last(), before.last());
    EXPECT_EQ(migrated.rows("SELECT reset_at, last_answer, weight_after FROM score_reset"),
              QStringList{"2026-12-02T08:00:00.000|2|99999"});
    // Poem 50 counts as well: a weight that already was the unplayed one still gets its row.
    EXPECT_EQ(migrated.value("SELECT count(*) FROM reset_weight"), "100");
    {
        // The same schema as a new file's.
        PlainConnection own(QDir(dir.path()).filePath("own.sqlite"), "own");
        QString reason;
        ASSERT_TRUE(migrateHistory(own.db(), &reason)) << reason.toStdString();
        EXPECT_EQ(schemaOf(migrated), schemaOf(own));
    }
}

TEST_F(ResetHistoryTest, AResetGoesInAfterTheAnswersBeforeItEvenWhenTheFileWasHeld)
{
    HistoryDatabase history(path(), 0);
    ASSERT_TRUE(history.openForRecording(notifier));
    HistoryRecorder recorder(history, notifier);
    const QDateTime firstAt(QDate(2026, 12, 3), QTime(10, 0));
    // A reset in an empty history follows no answer.
    recorder.scoresReset({firstAt, QList<double>(poemCount, unplayedWeight)});
    recorder.answered(answer(1, unplayedWeight, 200));
    {
        PlainConnection other(path(), "other");
        other.rows("PRAGMA busy_timeout = 0");
        // A plain BEGIN takes no write lock in SQLite; the insert after it does, and from there on
        // the recorder cannot write.
        ASSERT_TRUE(other.db().transaction());
        other.rows("INSERT INTO drill VALUES (99, 'x', 0, 0, 5, 'x')");
        recorder.answered(answer(2, unplayedWeight, 300));
        recorder.scoresReset({firstAt.addSecs(60), distinctWeights()});
        recorder.answered(answer(3, unplayedWeight, 400));
        // The reset waits in one queue with the answers, which keeps its place between poems 2 and
        // 3.
        EXPECT_EQ(recorder.waitingCount(), 3);
        other.db().rollback();
    }
    QThread::msleep(20);
    // Recording one more answer takes the three waiting entries along, ahead of itself.
    recorder.answered(answer(4, unplayedWeight, 500));
    EXPECT_EQ(recorder.waitingCount(), 0);
    // Three entries were held up, yet there is one message, not three.
    ASSERT_EQ(notifier.messages.size(), 1);

    QString reason;
    const std::optional<QList<ScoreResetRow>> resets = readScoreResets(history.database(), &reason);
    ASSERT_TRUE(resets) << reason.toStdString();
    ASSERT_EQ(resets->size(), 2);
    EXPECT_EQ(resets->at(0).reset.at, firstAt);
    // 0 stands for no answer before the reset.
    EXPECT_EQ(resets->at(0).lastAnswer, 0);
    EXPECT_EQ(resets->at(0).reset.weightsBefore, QList<double>(poemCount, unplayedWeight));
    // The held answer 2 came before the second reset, answer 3 after it.
    EXPECT_EQ(resets->at(1).reset.at, firstAt.addSecs(60));
    EXPECT_EQ(resets->at(1).lastAnswer, 2);
    EXPECT_EQ(resets->at(1).reset.weightsBefore, distinctWeights());
    EXPECT_EQ(resets->at(1).reset.weightAfter, unplayedWeight);
    PlainConnection reader(path(), "reader");
    EXPECT_EQ(reader.rows("SELECT poem FROM answer WHERE id > 2 ORDER BY id"),
              QStringList({"3", "4"}));
}

TEST_F(ResetHistoryTest, TheRecordingOnItsOwnThreadKeepsTheResetAndSaysWhenItIsIn)
{
    // Declared outside the block because the callback holds a reference to it and must find it
    // alive for as long as the recording exists.
    int recorded = 0;
    {
        BackgroundRecording recording(path(), notifier);
        recording.setRecorded([&recorded] { ++recorded; });
        recording.answered(answer(7, unplayedWeight, 90));
        recording.scoresReset({QDateTime::currentDateTime(), distinctWeights()});
        recording.waitForQueue();
        EXPECT_EQ(recorded, 0) << "told on the thread that made the recording";
        // The callback arrives through this thread's event loop, so the count stays at 0 until
        // events are processed, even with the queue already empty. It then counts the answer and
        // the reset.
        QCoreApplication::processEvents();
        EXPECT_EQ(recorded, 2);
    }
    PlainConnection reader(path(), "reader");
    EXPECT_EQ(reader.rows("SELECT last_answer FROM score_reset"), QStringList{"1"});
    // The last poem's weight: 100 + 99 * 2.5.
    EXPECT_EQ(reader.value("SELECT weight_before FROM reset_weight WHERE poem = 99"), "347.5");
    EXPECT_TRUE(notifier.messages.isEmpty());
}

TEST_F(ResetHistoryTest, AResetRowWhoseTimeIsNoTimeIsLeftOut)
{
    HistoryDatabase history(path());
    ASSERT_TRUE(history.openForRecording(notifier));
    PlainConnection writer(path(), "writer");
    // The first row's time cannot be parsed. It must be dropped without failing the read of the
    // row after it.
    writer.rows("INSERT INTO score_reset VALUES (1, 'yesterday', NULL, 99999),"
                " (2, '2026-12-04T07:30:00.000', 12, 99999)");
    // Poem 1 has no row between poems 0 and 2. The list read back ends at the highest poem stored,
    // so it has three entries here.
    writer.rows("INSERT INTO reset_weight VALUES (2, 0, 80), (2, 2, 70)");
    QString reason;
    const std::optional<QList<ScoreResetRow>> resets = readScoreResets(history.database(), &reason);
    ASSERT_TRUE(resets) << reason.toStdString();
    ASSERT_EQ(resets->size(), 1);
    // No answer was recorded in this file; the number comes back as stored, without being looked
    // up.
    EXPECT_EQ(resets->at(0).lastAnswer, 12);
    // A poem with no row of its own reads as never played.
    EXPECT_EQ(resets->at(0).reset.weightsBefore, QList<double>({80, unplayedWeight, 70}));
}

} // namespace
